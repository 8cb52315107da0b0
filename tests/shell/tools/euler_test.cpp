// The Euler-circuit tool: a graph text and the answer the tool shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>

#include "euler_graph.h"

namespace {

const std::wstring kNoCircuit = L"该图不存在欧拉回路";

// The heading counts the vertices the walk passes and the edges it uses.
std::wstring circuit(size_t vertices, size_t edges, const std::wstring &walk) {
    return L"欧拉回路 (经过 " + std::to_wstring(vertices) + L" 个顶点, 共 " + std::to_wstring(edges) +
           L" 条边):\n" + walk + L"\n";
}

TEST(Euler, CircuitsByHierholzer) {
    const struct {
        std::string text;
        std::wstring answer;
    } cases[] = {
        {"3 3 1 2 2 3 3 1", circuit(3, 3, L"1 -> 2 -> 3 -> 1")},
        {"3 3\n1 2\n2 3\n3 1\n", circuit(3, 3, L"1 -> 2 -> 3 -> 1")},
        {"4 3 1 2 2 3 3 1", circuit(3, 3, L"1 -> 2 -> 3 -> 1")},
        {"1 1 1 1", circuit(1, 1, L"1 -> 1")},
        {"5 0", circuit(1, 0, L"1")},
        {"2 2 1 2 1 2", circuit(2, 2, L"1 -> 2 -> 1")},
        // two triangles sharing vertex 1: the walk returns to 1 and goes round the second
        {"5 6 1 2 2 3 3 1 1 4 4 5 5 1", circuit(5, 6, L"1 -> 2 -> 3 -> 1 -> 4 -> 5 -> 1")},
        // the walk is back at 1 before 2's other loop is used: that loop is spliced in
        {"5 6 1 2 2 3 3 1 2 4 4 5 5 2", circuit(5, 6, L"1 -> 2 -> 4 -> 5 -> 2 -> 3 -> 1")},
        {"3 3 1 2 2 3 3 1 junk after", circuit(3, 3, L"1 -> 2 -> 3 -> 1")},
        {"+3 3 1 2 2 3 3 1", circuit(3, 3, L"1 -> 2 -> 3 -> 1")},
        // a square: four vertices and four edges, the walk five entries long
        {"4 4\n1 2\n2 3\n3 4\n4 1", circuit(4, 4, L"1 -> 2 -> 3 -> 4 -> 1")},
        {"2 1 1 2", kNoCircuit},
        {"6 6 1 2 2 3 3 1 4 5 5 6 6 4", kNoCircuit},
        {"3 2 1 2 2 1 ", circuit(2, 2, L"1 -> 2 -> 1")},
    };
    for (const auto &c : cases) {
        const EulerAnswer answer = eulerCircuitAnswer(c.text);
        EXPECT_FALSE(answer.error) << c.text;
        EXPECT_EQ(answer.text, c.answer) << c.text;
    }
}

// The messages about the text's form say what a graph text looks like; a vertex out of range is
// told in the numbers the user types, from 1.
TEST(Euler, TheFiveErrorTexts) {
    const std::wstring form =
        L"\n\nA graph is written as whole numbers: the number of vertices n and of edges m, "
        L"then each edge as its two vertices, numbered from 1 to n. A triangle:\n3 3\n1 2\n2 3\n3 1";
    const std::wstring format =
        L"Invalid graph format!\nFirst line must contain two integers: vertices and edges." + form;
    const std::wstring count = L"Invalid vertex or edge count.";
    const auto range = [](int edge, long long vertex, int n) {
        return L"Vertex index out of range: edge " + std::to_wstring(edge) + L" names vertex " +
               std::to_wstring(vertex) + L", and the vertices are 1.." + std::to_wstring(n) + L".";
    };
    const struct {
        std::string text;
        std::wstring message;
    } cases[] = {
        {"", format},
        {"abc", format},
        {"hello", format},
        {"3", format},
        {"3 x", format},
        {"99999999999 1", format},
        {"0 0", count},
        {"3 -1", count},
        {"-2147483648 0", count},
        {"2000000 0", count},
        {"3 2 1 2", L"Not enough edge data or invalid format.\nExpected 2 edges." + form},
        {"3 2147483647 1 2", L"Not enough edge data or invalid format.\nExpected 2147483647 edges." + form},
        {"3 1 1 4", range(1, 4, 3)},
        {"2 1\n1 5", range(1, 5, 2)},
        {"3 2 1 2 3 0", range(2, 0, 3)},
        {"3 1 -2147483648 1", range(1, -2147483648LL, 3)},
        {"3 1 0 1", range(1, 0, 3)},
    };
    for (const auto &c : cases) {
        const EulerAnswer answer = eulerCircuitAnswer(c.text);
        EXPECT_TRUE(answer.error) << c.text;
        EXPECT_EQ(answer.text, c.message) << c.text;
    }
}

TEST(Euler, TheGraphClass) {
    Graph directed(3, true);
    directed.addEdge(0, 1);
    directed.addEdge(1, 2);
    EXPECT_FALSE(directed.hasEulerCircuit()) << "in-degree differs from out-degree";
    directed.addEdge(2, 0);
    EXPECT_EQ(directed.findEulerCircuit(), (std::vector<int>{0, 1, 2, 0}));
    Graph isolated(4, false);
    EXPECT_TRUE(isolated.isConnected());
    EXPECT_EQ(isolated.findEulerCircuit(), std::vector<int>{0});
}

TEST(Euler, ALongCircuitNeedsNoRecursion) {
    // A ring of 200000 vertices: the walk is as deep as the ring is long.
    const int n = 200000;
    std::string text = std::to_string(n) + " " + std::to_string(n);
    for (int v = 1; v <= n; ++v) text += " " + std::to_string(v) + " " + std::to_string(v % n + 1);
    const EulerAnswer answer = eulerCircuitAnswer(text);
    ASSERT_FALSE(answer.error);
    EXPECT_EQ(answer.text.rfind(L" -> 200000 -> 1\n"), answer.text.size() - 16);
}

// A hub linked twice to each of many leaves, the edges of the second round after all of the
// first: a walk that searched the hub's list for each edge it used from a leaf would take
// minutes here.
TEST(Euler, AHubWithManyLeaves) {
    const int leaves = 300000;
    std::string text = std::to_string(leaves + 1) + " " + std::to_string(2 * leaves);
    for (int round = 0; round < 2; ++round)
        for (int leaf = 2; leaf <= leaves + 1; ++leaf) text += " 1 " + std::to_string(leaf);
    std::wstring walk = L"1";
    for (int leaf = 2; leaf <= leaves + 1; ++leaf) walk += L" -> " + std::to_wstring(leaf) + L" -> 1";
    const EulerAnswer answer = eulerCircuitAnswer(text);
    ASSERT_FALSE(answer.error);
    EXPECT_TRUE(answer.text == circuit(size_t(leaves + 1), size_t(2 * leaves), walk))
        << "the walk goes out and back to each leaf in turn";
}

// The walk as the lists describe it: take the first neighbour, then remove the first
// occurrence of the vertex from that neighbour's list.
std::vector<int> walkOnLists(int n, const std::vector<std::pair<int, int>> &edges) {
    std::vector<std::list<int>> lists(static_cast<size_t>(n));
    for (const auto &[u, v] : edges) {
        lists[size_t(u)].push_back(v);
        lists[size_t(v)].push_back(u);
    }
    int start = 0;
    while (start < n && lists[size_t(start)].empty()) ++start;
    if (start == n) return {0};
    std::vector<int> circuit, stack{start};
    while (!stack.empty()) {
        const int v = stack.back();
        if (lists[size_t(v)].empty()) {
            circuit.push_back(v);
            stack.pop_back();
            continue;
        }
        const int u = lists[size_t(v)].front();
        lists[size_t(v)].pop_front();
        std::list<int> &back = lists[size_t(u)];
        back.erase(std::find(back.begin(), back.end(), v));
        stack.push_back(u);
    }
    std::reverse(circuit.begin(), circuit.end());
    return circuit;
}

// Small multigraphs with loops and parallel edges in every order: the circuit is the one the
// lists give, edge by edge.
TEST(Euler, TheCircuitIsTheOneTheListsGive) {
    std::mt19937 random(38);
    int withCircuit = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + int(random() % 5);
        // Every vertex of even degree: pairs of edges along random walks of the same ends.
        std::vector<std::pair<int, int>> edges;
        const int walks = int(random() % 4);
        for (int w = 0; w < walks; ++w) {
            int at = int(random() % unsigned(n));
            const int from = at, length = 1 + int(random() % 4);
            for (int step = 0; step < length; ++step) {
                const int to = int(random() % unsigned(n));
                edges.emplace_back(at, to);
                at = to;
            }
            edges.emplace_back(at, from);
        }
        std::shuffle(edges.begin(), edges.end(), random);
        for (auto &edge : edges)
            if (random() % 2 != 0) std::swap(edge.first, edge.second);
        Graph graph(n, false);
        for (const auto &[u, v] : edges) graph.addEdge(u, v);
        const std::vector<int> found = graph.findEulerCircuit();
        if (found.empty()) continue; // the walks left two parts apart
        ++withCircuit;
        ASSERT_EQ(found, walkOnLists(n, edges)) << "round " << round;
    }
    EXPECT_GT(withCircuit, 1000) << "most graphs have a circuit";
}

} // namespace
