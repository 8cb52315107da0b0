// Which Host headers a window's server answers: its loopback names, and for a window that
// listens on every interface this machine's own names, always with the window's port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable/host_names.h"

using namespace webwin;

TEST(HostNames, OnlyTheWindowsOwnNamesWithItsPort) {
    const std::vector<std::string> machine = {"kavlo-pc", "192.168.1.5", "fe80::1c2:3ff:fe44:5566", "[2001:db8::7]"};
    const struct {
        const char *host;
        bool isPublic;
        bool allowed;
    } cases[] = {
        {"localhost:8080", false, true},
        {"127.0.0.1:8080", false, true},
        {"[::1]:8080", false, true},
        {"LocalHost:8080", false, true},  // names have no case
        {" localhost:8080\t", false, true},
        {"evil.example:8080", false, false},  // a rebound name
        {"evil.example:8080", true, false},
        {"localhost.evil.example:8080", false, false},  // a prefix is not the name
        {"evil.localhost:8080", false, false},
        {"localhost.:8080", false, false},
        {"127.0.0.1.evil.example:8080", false, false},
        {"127.0.0.2:8080", false, false},
        {"[::2]:8080", false, false},
        {"[::1:8080", false, false},
        {"[::1]x:8080", false, false},
        {"::1:8080", false, false},
        {"[2001:db8::1]:8080", false, false},  // a foreign IPv6 literal
        {"localhost:8081", false, false},  // another window
        {"localhost:80800", false, false},
        {"localhost:08080", false, false},
        {"localhost:+8080", false, false},
        {"localhost:", false, false},
        {"localhost", false, false},  // port 80, not the window's
        {"localhost:8080:8080", false, false},
        {"localhost:8080, evil.example:8080", false, false},
        {"user@localhost:8080", false, false},
        {":8080", false, false},
        {"", false, false},
        // this machine's names only for a window listening on every interface
        {"kavlo-pc:8080", false, false},
        {"kavlo-pc:8080", true, true},
        {"KAVLO-PC:8080", true, true},
        {"kavlo-pc.evil.example:8080", true, false},
        {"192.168.1.5:8080", false, false},
        {"192.168.1.5:8080", true, true},
        {"192.168.1.50:8080", true, false},
        {"[FE80::1C2:3FF:FE44:5566]:8080", true, true},
        {"[2001:db8::7]:8080", true, true},
        {"[2001:db8::7]:8081", true, false},
        {"localhost:8080", true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hostAllowed(c.host, 8080, c.isPublic ? machine : std::vector<std::string>{}), c.allowed)
            << "'" << c.host << "' public " << c.isPublic;
    }
    // a window on port 80 is named without one, as browsers write it
    EXPECT_TRUE(hostAllowed("localhost", 80));
    EXPECT_TRUE(hostAllowed("localhost:80", 80));
    EXPECT_FALSE(hostAllowed("evil.example", 80));
}

TEST(HostNames, TheFormOfANameInAHostHeader) {
    EXPECT_EQ(hostForm("Kavlo-PC"), "kavlo-pc");
    EXPECT_EQ(hostForm("FE80::1"), "[fe80::1]");
    EXPECT_EQ(hostForm("[::1]"), "[::1]");
    EXPECT_EQ(hostForm("10.0.0.2"), "10.0.0.2");
}
