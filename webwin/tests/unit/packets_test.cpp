// The packets of the WebSocket protocol: built and read with every length checked.
#include <gtest/gtest.h>

#include "portable/packets.h"

using namespace webwin;

namespace {

// A page's packet: signature, token, id, command, payload (no NUL added).
std::string pagePacket(uint32_t token, uint16_t id, unsigned char command, std::string_view payload) {
    // The layout is byte 0 the signature, bytes 1–4 the token in little-endian order, bytes 5–6
    // the id in little-endian order, byte 7 the command, and the payload from byte 8. Token
    // 0xA1B2C3D4 therefore goes out as D4 C3 B2 A1.
    std::string packet(1, static_cast<char>(WEBWIN_SIGNATURE));
    for (int i = 0; i < 4; ++i) packet.push_back(static_cast<char>((token >> (8 * i)) & 0xFF));
    packet.push_back(static_cast<char>(id & 0xFF));
    packet.push_back(static_cast<char>(id >> 8));
    packet.push_back(static_cast<char>(command));
    packet.append(payload);
    return packet;
}

// Turns a list of ints into bytes, so values above 0x7F can be written in the cases without a cast
// each time.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

}  // namespace

TEST(Packets, ProgramPacketsAndHeads) {
    EXPECT_EQ(buildPacket(0x1234, CMD_CLOSE, ""), bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xFA, 0}));
    EXPECT_EQ(buildPacket(1, CMD_NAVIGATION, "http://x").size(), 8u + 8 + 1);

    const auto head = readHead(pagePacket(0xA1B2C3D4, 0xBEEF, CMD_CLICK, "b"));
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->token, 0xA1B2C3D4u);
    EXPECT_EQ(head->id, 0xBEEF);
    EXPECT_EQ(head->command, CMD_CLICK);
    // readHead needs all 8 head bytes and the signature byte.
    EXPECT_FALSE(readHead(bytes({0xDD, 1, 2, 3, 4, 5, 6})).has_value());        // 7 bytes
    EXPECT_FALSE(readHead(bytes({0xDC, 1, 2, 3, 4, 5, 6, 0xFC})).has_value());  // no signature
    // textAt reads from the offset up to the first NUL, and gives empty text when the offset lies
    // past the end.
    EXPECT_EQ(textAt(pagePacket(1, 1, CMD_CLICK, ""), 8), "");
    EXPECT_EQ(textAt(pagePacket(1, 1, CMD_CLICK, std::string("id\0x", 4)), 8), "id");
    EXPECT_EQ(textAt("abc", 10), "");
}

// The drag payload must hold two 4-byte little-endian signed integers: 7 bytes are refused, and FE
// FF FF FF reads as -2.
TEST(Packets, WindowDragNeedsBothIntegers) {
    EXPECT_FALSE(readDrag(pagePacket(1, 0, CMD_WINDOW_DRAG, "")).has_value());
    EXPECT_FALSE(readDrag(pagePacket(1, 0, CMD_WINDOW_DRAG, bytes({1, 0, 0, 0, 2, 0, 0}))).has_value());
    const auto drag = readDrag(pagePacket(1, 0, CMD_WINDOW_DRAG, bytes({10, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF})));
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->first, 10);
    EXPECT_EQ(drag->second, -2);
}

// A call payload is the name and a NUL, then decimal sizes joined by ';' and a NUL, then each
// argument followed by its own NUL. For the first case, "echo\0" + "3;0\0" + "abc\0" + "\0" is 5 +
// 4 + 4 + 1 = 14 bytes and yields "abc" and "". Seventeen sizes are accepted; an eighteenth is
// refused even when its argument is present. Sizes past 32 bits are refused, and so are sums that
// would wrap, such as 3 + 18446744073709551613.
TEST(Packets, CallsCheckEverySizeAgainstThePacket) {
    const std::string seventeen = std::string("echo\0", 5) + "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1" + '\0';
    std::string seventeenArguments;
    for (int i = 0; i < 17; ++i) seventeenArguments += std::string("x\0", 2);
    const struct {
        std::string payload;
        bool valid;
        std::vector<std::string> arguments;
    } cases[] = {
        {std::string("echo\0" "3;0\0" "abc\0" "\0", 14), true, {"abc", ""}},
        {std::string("echo\0\0", 6), true, {}},
        {std::string("echo\0" "3\0" "a\0b\0", 11), true, {std::string("a\0b", 3)}},
        {std::string("echo\0" "3;\0" "abc\0", 12), true, {"abc"}},                // empty pieces are skipped
        {std::string("echo\0" ";;2;\0" "ab\0", 13), true, {"ab"}},
        {seventeen + seventeenArguments, true, std::vector<std::string>(17, "x")},
        {seventeen.substr(0, seventeen.size() - 1) + ";1" + '\0' + seventeenArguments + std::string("x\0", 2), false, {}},
        {std::string("echo\0" "4\0" "abc\0", 11), false, {}},                      // runs past the end
        {std::string("echo\0" "3;1\0" "abc\0", 12), false, {}},                    // second argument missing
        {std::string("echo\0" "3\0" "abcd", 10), false, {}},                       // no NUL after it
        {std::string("echo\0" "1\0" "a\0" "zz", 11), false, {}},                    // bytes beyond the sizes
        {std::string("echo\0" "-1\0" "a\0", 9), false, {}},                        // not a number
        {std::string("echo\0" "4294967296\0" "a\0", 18), false, {}},              // past 32 bits
        {std::string("echo\0" "18446744073709551615\0" "a\0", 27), false, {}},     // would wrap
        {std::string("echo\0" "3;18446744073709551613\0" "abc\0", 29), false, {}},
        {std::string("echo\0" "4294967295;4294967295\0" "a\0", 29), false, {}},
        {std::string("echo", 4), false, {}},                                       // name runs to the end
        {std::string("echo\0" "3", 6), false, {}},                                 // sizes run to the end
        {std::string("\0" "0\0" "\0", 4), false, {}},                              // no name
    };
    // Each argument is cut from the whole packet by its offset, not from the payload, and must be
    // followed by a NUL inside the packet.
    for (const auto &c : cases) {
        const std::string packet = pagePacket(7, 3, CMD_CALL_FUNC, c.payload);
        const auto call = readCall(packet);
        ASSERT_EQ(call.has_value(), c.valid) << testing::PrintToString(c.payload);
        if (call) {
            EXPECT_EQ(call->name, "echo");
            std::vector<std::string> arguments;
            for (const CallArgument &argument : call->arguments) {
                arguments.push_back(packet.substr(argument.offset, argument.size));
                EXPECT_EQ(packet[argument.offset + argument.size], '\0');
            }
            EXPECT_EQ(arguments, c.arguments);
        }
    }
    // Five bytes are shorter than a head.
    EXPECT_FALSE(readCall("short").has_value());
}

// tokenMatches compares bytes 1–4 with the expected token. A page sending 0 is refused even when
// the window's token is 0, and a packet too short for a token never matches.
TEST(Packets, TokensAndRefusals) {
    const std::string packet = pagePacket(0xA1B2C3D4, 0x0102, CMD_CALL_FUNC, "x");
    EXPECT_TRUE(tokenMatches(packet, 0xA1B2C3D4));
    for (const uint32_t other : {0xA1B2C3D5u, 0x21B2C3D4u, 0u}) EXPECT_FALSE(tokenMatches(packet, other)) << other;
    // a window without a token refuses the page that sends 0
    EXPECT_FALSE(tokenMatches(pagePacket(0, 1, CMD_CHECK_TK, ""), 0));
    EXPECT_FALSE(tokenMatches("\xDD\xD4\xC3", 0xA1B2C3D4));
    // The refusal keeps the packet's id (0x0102 stored as 02 01) behind the fixed program token
    // bytes.
    EXPECT_EQ(refusalPacket(packet), bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0xF9, 0}));
}

// At most size-1 bytes are copied, then a NUL: size 3 turns "12345" into "12", and size 1 leaves
// only the NUL. The '#' past the buffer proves nothing is written at index size.
TEST(Packets, ResultsAreCutAndTerminated) {
    const struct {
        size_t size;
        std::string text;
        std::string expected;
    } cases[] = {{8, "42", "42"}, {3, "12345", "12"}, {3, "ab", "ab"}, {3, "abc", "ab"}, {1, "abc", ""}};
    for (const auto &c : cases) {
        std::string buffer(c.size + 1, '#');  // one guard byte past the buffer
        copyCut(buffer.data(), c.size, c.text);
        EXPECT_EQ(std::string(buffer.c_str()), c.expected) << c.size << " " << c.text;
        EXPECT_EQ(buffer.back(), '#');
    }
    copyCut(nullptr, 4, "x");  // nothing happens
}

// The payload's first byte flags a thrown error and the text follows. At least 2 payload bytes are
// needed, 10 in all; the text may run to the packet's end without a NUL, as "42" shows.
TEST(Packets, ScriptAnswers) {
    EXPECT_FALSE(readScriptAnswer(pagePacket(1, 2, CMD_JS, "")).has_value());  // 8 bytes
    EXPECT_FALSE(readScriptAnswer(pagePacket(1, 2, CMD_JS, bytes({0}))).has_value());  // 9 bytes
    const auto empty = readScriptAnswer(pagePacket(1, 2, CMD_JS, bytes({0, 0})));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->error);
    EXPECT_EQ(empty->result, "");
    const auto thrown = readScriptAnswer(pagePacket(1, 2, CMD_JS, std::string("\x01" "boom\0", 6)));
    ASSERT_TRUE(thrown.has_value());
    EXPECT_TRUE(thrown->error);
    EXPECT_EQ(thrown->result, "boom");
    EXPECT_EQ(readScriptAnswer(pagePacket(1, 2, CMD_JS, std::string("\0" "42", 3)))->result, "42");
}

// The answer is byte 0x01 followed by each name with a comma after it, with empty names dropped.
// true adds one more comma at the end.
TEST(Packets, TokenAnswerListsTheBinds) {
    EXPECT_EQ(tokenAnswer({"__webwin_core_api__", "", "echo"}, false), "\x01__webwin_core_api__,echo,");
    EXPECT_EQ(tokenAnswer({"__webwin_core_api__"}, true), "\x01__webwin_core_api__,,");
}

// A frame sent before a CMD_MULTI head is not_open. The head's payload is the total length in
// decimal with a NUL (8 + 6 = 14 bytes). Chunks are appended, giving more until the announced
// 70000 bytes are in and then complete. take returns the packet and closes the assembly.
TEST(Packets, MultiFramePacketsAssemblePerConnection) {
    const std::string whole = pagePacket(5, 1, CMD_CALL_FUNC, std::string(70000 - 8, 'x'));
    MultiAssembly assembly;
    EXPECT_EQ(assembly.add(pagePacket(5, 0, CMD_CLICK, "a")), MultiAssembly::Step::not_open);
    const std::string head = pagePacket(5, 0, CMD_MULTI, std::string("70000\0", 6));
    EXPECT_EQ(head.size(), 14u);
    EXPECT_EQ(assembly.add(head), MultiAssembly::Step::opened);
    EXPECT_EQ(assembly.add(std::string_view(whole).substr(0, MULTI_CHUNK_SIZE)), MultiAssembly::Step::more);
    EXPECT_EQ(assembly.add(std::string_view(whole).substr(MULTI_CHUNK_SIZE)), MultiAssembly::Step::complete);
    EXPECT_EQ(assembly.take(), whole);
    EXPECT_FALSE(assembly.open());

    // an overrun drops the whole packet; the next frame starts afresh
    EXPECT_EQ(assembly.add(pagePacket(5, 0, CMD_MULTI, std::string("10\0", 3))), MultiAssembly::Step::opened);
    // A 10-byte announcement followed by an 11-byte chunk overruns, so the whole packet is dropped
    // and the assembly closes.
    EXPECT_EQ(assembly.add(std::string(11, 'y')), MultiAssembly::Step::dropped);
    EXPECT_FALSE(assembly.open());

    // Zero, more than 64000000, empty, non-digit and 20-digit lengths are all dropped; 64000000
    // itself is still read.
    for (const char *length : {"0", "64000001", "", "12a", "99999999999999999999"}) {
        EXPECT_EQ(assembly.add(pagePacket(5, 0, CMD_MULTI, std::string(length) + '\0')), MultiAssembly::Step::dropped)
            << length;
    }
    EXPECT_EQ(readMultiLength(pagePacket(5, 0, CMD_MULTI, std::string("64000000\0", 9))), 64000000u);
}

// message checks the token before any bytes are kept. A text "ping" is no packet. A wrong token,
// token 0 or a missing signature gives a refusal that echoes the packet's id. Inside a chunked
// packet the first chunk's token is checked, and the refusal carries that packet's id 4. A head
// with another token or an unreadable length is ignored, so the next frame is read as a plain
// packet. A head announcing 9 bytes followed by the 17-byte call overruns and yields none. The
// last chunk may be shorter than a head: the 3 bytes are appended, not parsed.
TEST(Packets, TheReceivePathChecksTheTokenBeforeKeepingAnything) {
    using Kind = PacketReceiver::Kind;
    constexpr uint32_t token = 0x12345678;
    const std::string call = pagePacket(token, 9, CMD_CALL_FUNC, std::string("echo\0" "1\0" "a\0", 9));
    const std::string big = pagePacket(token, 4, CMD_CALL_FUNC, std::string(70000 - 8, 'z'));
    const std::string bigHead = pagePacket(token, 0, CMD_MULTI, std::string("70000\0", 6));
    const struct {
        const char *what;
        std::vector<std::string> frames;
        Kind last;
        std::string bytes;
    } cases[] = {
        {"a packet", {call}, Kind::packet, call},
        {"the page's ping", {"ping"}, Kind::none, ""},
        {"a wrong token", {pagePacket(token + 1, 9, CMD_CALL_FUNC, "x")}, Kind::refuse,
         bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0xF9, 0})},
        {"the token 0", {pagePacket(0, 2, CMD_CHECK_TK, "")}, Kind::refuse, bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0xF5, 0})},
        {"no signature", {"\x01" + call.substr(1)}, Kind::refuse, bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0xF9, 0})},
        {"a long packet in chunks", {bigHead, big.substr(0, MULTI_CHUNK_SIZE), big.substr(MULTI_CHUNK_SIZE)}, Kind::packet, big},
        {"chunks with a wrong token inside",
         {bigHead, "\xDD\x01\x01\x01\x01" + big.substr(5, MULTI_CHUNK_SIZE - 5), big.substr(MULTI_CHUNK_SIZE)},
         Kind::refuse, bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0xF9, 0})},
        {"a last chunk of 3 bytes", {pagePacket(token, 0, CMD_MULTI, std::string("11\0", 3)), call.substr(0, 8), call.substr(8, 3)},
         Kind::packet, call.substr(0, 11)},
        {"a head with another token announces nothing",
         {pagePacket(token ^ 1, 0, CMD_MULTI, std::string("64000000\0", 9)), call}, Kind::packet, call},
        {"an overrun drops the packet", {pagePacket(token, 0, CMD_MULTI, std::string("9\0", 2)), call}, Kind::none, ""},
        // a packet longer than the program takes is refused at once: its chunks are not read as packets
        {"an announced length past the limit", {pagePacket(token, 0, CMD_MULTI, std::string("64000001\0", 9))},
         Kind::refuse, bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xF6, 0})},
        {"an announced length of 20 digits",
         {pagePacket(token, 3, CMD_MULTI, std::string("99999999999999999999\0", 21))}, Kind::refuse,
         bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0xF6, 0})},
        {"no length announced", {pagePacket(token, 0, CMD_MULTI, std::string("12a\0", 4)), call}, Kind::packet, call},
    };
    // Each case gets a fresh receiver, and only the last frame's result is compared.
    for (const auto &c : cases) {
        PacketReceiver receiver;
        PacketReceiver::Result result;
        for (const std::string &frame : c.frames) result = receiver.message(frame, token);
        EXPECT_EQ(result.kind, c.last) << c.what;
        EXPECT_EQ(result.bytes, c.bytes) << c.what;
    }
}

// The bits are the WebSocket opcode plus the final-fragment flag. A binary frame without the flag
// opens a message, continuations append to it, and one with the flag ends it. A ping between
// fragments leaves the message intact. A continuation of nothing, or of a text message, yields
// none, and a new binary frame replaces an unfinished one. The token is refused as soon as its
// bytes have arrived, even across fragments. The case names put big + "ab" exactly at the limit;
// "abc" passes it, so the message is refused with the click's id, and its later fragments are
// discarded rather than read as a packet.
TEST(Packets, FragmentedMessagesAreJoinedWithinTheLimit) {
    using Kind = PacketReceiver::Kind;
    constexpr uint32_t token = 0x12345678;
    constexpr int binary = kOpcodeBinary, more = kOpcodeContinuation, last = kOpcodeContinuation | kFinalFragment;
    constexpr int text = 0x1, ping = 0x9 | kFinalFragment, whole = kOpcodeBinary | kFinalFragment;
    const std::string call = pagePacket(token, 9, CMD_CALL_FUNC, std::string("echo\0" "1\0" "a\0", 9));
    const std::string wrong = pagePacket(token + 1, 7, CMD_CALL_FUNC, "x");
    const std::string refusal = bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0xF9, 0});
    const std::string multiHead = pagePacket(token, 0, CMD_MULTI, std::string("11\0", 3));
    const std::string big = pagePacket(token, 1, CMD_CLICK, std::string(kMultiLimit - kHeadSize - 2, 'z'));
    const std::string clickRefusal = bytes({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0xFC, 0});
    struct Frame {
        int bits;
        std::string bytes;
    };
    const struct {
        const char *what;
        std::vector<Frame> frames;
        Kind last;
        std::string bytes;
    } cases[] = {
        {"a whole frame", {{whole, call}}, Kind::packet, call},
        {"three fragments", {{binary, call.substr(0, 3)}, {more, call.substr(3, 9)}, {last, call.substr(12)}},
         Kind::packet, call},
        {"a ping between fragments", {{binary, call.substr(0, 10)}, {ping, "p"}, {last, call.substr(10)}}, Kind::packet,
         call},
        {"an unfinished message", {{binary, call.substr(0, 10)}, {more, call.substr(10)}}, Kind::none, ""},
        {"a continuation of nothing", {{last, call}}, Kind::none, ""},
        {"the continuation of a text message", {{text, "abc"}, {last, call}}, Kind::none, ""},
        {"a message left unfinished by a new one", {{binary, "\xDD\x01"}, {whole, call}}, Kind::packet, call},
        {"a wrong token, refused before the rest", {{binary, wrong.substr(0, 8)}}, Kind::refuse, refusal},
        {"a wrong token across fragments", {{binary, wrong.substr(0, 3)}, {more, wrong.substr(3)}}, Kind::refuse,
         refusal},
        {"a long packet's chunk in fragments",
         {{whole, multiHead}, {binary, call.substr(0, 4)}, {last, call.substr(4, 7)}}, Kind::packet, call.substr(0, 11)},
        // past the limit the message is refused (its connection closes), and nothing of it is kept
        {"a message at the limit", {{binary, big}, {last, "ab"}}, Kind::packet, big + "ab"},
        {"a message past the limit", {{binary, big}, {more, "abc"}}, Kind::refuse, clickRefusal},
        {"a whole frame past the limit", {{whole, big + "abc"}}, Kind::refuse, clickRefusal},
        {"the rest of a message past the limit", {{binary, big}, {more, "abc"}, {last, call}}, Kind::none, ""},
    };
    for (const auto &c : cases) {
        PacketReceiver receiver;
        PacketReceiver::Result result;
        for (const Frame &frame : c.frames) result = receiver.websocketFrame(frame.bits, frame.bytes, token);
        EXPECT_EQ(result.kind, c.last) << c.what;
        EXPECT_EQ(result.bytes, c.bytes) << c.what;
    }
}
