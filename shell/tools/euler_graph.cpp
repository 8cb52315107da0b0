#include "euler_graph.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <optional>

#include "tools.h"

namespace {

constexpr size_t kCircuitReserve = 1024;

using engine::isSpace;

// Reads integers as a stream does: blanks skipped, an optional sign, then digits; the next
// read goes on right after the digits. A value outside int is a failed read.
class IntegerReader {
  public:
    explicit IntegerReader(std::string_view text) : text_(text) {}
    std::optional<int> next() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
        size_t end = at_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        const size_t digits = end;
        while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
        if (end == digits) return std::nullopt;
        int64_t value = 0;
        if (!checkedInt64(text_.substr(at_, end - at_), INT_MIN, INT_MAX, value)) return std::nullopt;
        at_ = end;
        return int(value);
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

int firstVertexWithEdges(const std::vector<std::list<int>> &lists) {
    for (size_t v = 0; v < lists.size(); ++v)
        if (!lists[v].empty()) return int(v);
    return -1;
}

// The heading counts the vertices the circuit passes and the edges it uses: its entries are one
// more than its edges, the first vertex coming again at the end.
std::wstring circuitText(const std::vector<int> &circuit) {
    std::vector<bool> passed(circuit.empty() ? 0
                                             : size_t(*std::max_element(circuit.begin(), circuit.end())) + 1);
    size_t distinct = 0;
    for (const int v : circuit) {
        if (passed[size_t(v)]) continue;
        passed[size_t(v)] = true;
        ++distinct;
    }
    const size_t edges = circuit.empty() ? 0 : circuit.size() - 1;
    std::wstring text = L"欧拉回路 (经过 " + std::to_wstring(distinct) + L" 个顶点, 共 " +
                        std::to_wstring(edges) + L" 条边):\n";
    for (size_t i = 0; i < circuit.size(); ++i) {
        if (i > 0) text += L" -> ";
        text += std::to_wstring(circuit[i] + 1);
    }
    return text + L"\n";
}

// What a graph text looks like, told with every message about its form.
constexpr wchar_t kGraphFormat[] =
    L"\n\nA graph is written as whole numbers: the number of vertices n and of edges m, "
    L"then each edge as its two vertices, numbered from 1 to n. A triangle:\n"
    L"3 3\n1 2\n2 3\n3 1";

EulerAnswer failure(const std::wstring &message) {
    return EulerAnswer{true, message};
}

} // namespace

Graph::Graph(int vertexCount, bool directed)
    : vertexCount_(std::max(vertexCount, 0)), adjacency_(size_t(vertexCount_)), directed_(directed) {}

void Graph::addEdge(int u, int v) {
    edges_.emplace_back(u, v);
    adjacency_[size_t(u)].push_back(v);
    if (!directed_) adjacency_[size_t(v)].push_back(u);
}

void Graph::computeDegrees() {
    inDegrees_.assign(size_t(vertexCount_), 0);
    outDegrees_.assign(size_t(vertexCount_), 0);
    for (size_t v = 0; v < adjacency_.size(); ++v) {
        outDegrees_[v] = int(adjacency_[v].size());
        for (int u : adjacency_[v]) ++inDegrees_[size_t(u)];
    }
}

bool Graph::hasEulerCircuit() {
    if (directed_) {
        computeDegrees();
        for (size_t v = 0; v < adjacency_.size(); ++v)
            if (inDegrees_[v] != outDegrees_[v]) return false;
    } else {
        for (const std::list<int> &neighbours : adjacency_)
            if (neighbours.size() % 2 != 0) return false;
    }
    return isConnected();
}

// Over the lists as given: for a directed graph this asks that every vertex with edges be
// reached from the first one along the edges' directions.
bool Graph::isConnected() const {
    const int start = firstVertexWithEdges(adjacency_);
    if (start < 0) return true;
    std::vector<bool> visited(adjacency_.size(), false);
    std::deque<int> queue{start};
    visited[size_t(start)] = true;
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        for (int u : adjacency_[size_t(v)])
            if (!visited[size_t(u)]) {
                visited[size_t(u)] = true;
                queue.push_back(u);
            }
    }
    for (size_t v = 0; v < adjacency_.size(); ++v)
        if (!adjacency_[v].empty() && !visited[v]) return false;
    return true;
}

// Each vertex's entries are its edges in the order they were added, the order of its neighbour
// list. Taking an edge marks it used, which removes it from the other end at once: the entry it
// leaves there is always that end's first remaining one towards this vertex (parallel edges
// are used in the order they were added on both ends, and a loop's two entries are
// neighbours), so the walk is the one that removes the first occurrence from the list, without
// searching the list.
std::vector<int> Graph::findEulerCircuit() {
    std::vector<int> circuit;
    if (!hasEulerCircuit()) return circuit;
    circuit.reserve(kCircuitReserve);
    const int start = firstVertexWithEdges(adjacency_);
    if (start < 0) return {0};
    struct Entry {
        int neighbour;
        size_t edge;
    };
    std::vector<size_t> first(adjacency_.size() + 1, 0);
    for (size_t v = 0; v < adjacency_.size(); ++v) first[v + 1] = first[v] + adjacency_[v].size();
    std::vector<Entry> entries(first.back());
    std::vector<size_t> next(first.begin(), first.end() - 1); // each vertex's next entry to look at
    std::vector<size_t> filled = next;
    for (size_t edge = 0; edge < edges_.size(); ++edge) {
        const auto [u, v] = edges_[edge];
        entries[filled[size_t(u)]++] = Entry{v, edge};
        if (!directed_) entries[filled[size_t(v)]++] = Entry{u, edge};
    }
    std::vector<bool> used(edges_.size(), false);
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const size_t v = size_t(stack.back());
        size_t &at = next[v];
        while (at < first[v + 1] && used[entries[at].edge]) ++at;
        if (at == first[v + 1]) {
            circuit.push_back(int(v));
            stack.pop_back();
            continue;
        }
        used[entries[at].edge] = true;
        stack.push_back(entries[at].neighbour);
    }
    std::reverse(circuit.begin(), circuit.end());
    return circuit;
}

EulerAnswer eulerCircuitAnswer(std::string_view graphText) {
    IntegerReader reader(graphText);
    const std::optional<int> n = reader.next();
    const std::optional<int> m = n ? reader.next() : std::nullopt;
    if (!n || !m)
        return failure(
            std::wstring(
                L"Invalid graph format!\nFirst line must contain two integers: vertices and edges.") +
            kGraphFormat);
    if (*n < 1 || *m < 0 || *n > kEulerVertexLimit) return failure(L"Invalid vertex or edge count.");
    Graph graph(*n, false);
    for (int edge = 0; edge < *m; ++edge) {
        const std::optional<int> u = reader.next();
        const std::optional<int> v = u ? reader.next() : std::nullopt;
        if (!u || !v)
            return failure(L"Not enough edge data or invalid format.\nExpected " + std::to_wstring(*m) +
                           L" edges." + kGraphFormat);
        // Compared before the step down, so that the lowest int cannot wrap. The range is told
        // in the numbers the user types, from 1.
        for (const int vertex : {*u, *v})
            if (vertex < 1 || vertex > *n)
                return failure(L"Vertex index out of range: edge " + std::to_wstring(edge + 1) +
                               L" names vertex " + std::to_wstring(vertex) + L", and the vertices are 1.." +
                               std::to_wstring(*n) + L".");
        graph.addEdge(*u - 1, *v - 1);
    }
    if (!graph.hasEulerCircuit()) return EulerAnswer{false, L"该图不存在欧拉回路"};
    return EulerAnswer{false, circuitText(graph.findEulerCircuit())};
}
