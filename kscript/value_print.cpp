// Printing and formatting of values. One walk over the value serves every destination (a stream,
// a stream within a bound, a bounded buffer, a text kept in part); they differ
// only in how they write text, numbers and string characters. A destination that has stopped
// writing (its bound is reached) still counts the length of the whole: it then measures each
// list once at each depth, so a list whose items share sub-lists thirty levels deep is measured
// in the time of its few distinct lists, not of the gigabytes it prints to.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kscript.h"
#include "object.h"
#include "stop_request.h"
#include "text_buffer.h"
#include "text_format.h"
#include "value.h"

namespace {

// A list that contains itself would be printed forever, and very deep nesting would exhaust
// the native stack; both print as "[...]" at the point where they recur or go too deep.
constexpr int PRINT_DEPTH_MAX = 100;

// The printed lengths of the lists reachable from one value. A list on no cycle prints the same
// wherever it stands at a given depth (no list around it is among those it reaches, which would
// make a cycle), so its length is noted by depth. A list on a cycle prints "[...]" where it meets
// a list around it, and is measured afresh each time.
class ListLengths {
  public:
    explicit ListLengths(ScriptValue root) { find_cycles(root); }

    bool on_cycle(const ListObject *list) const { return onCycle_.count(list) != 0; }
    const uint64_t *find(const ListObject *list, int depth) const {
        auto found = known_.find(key(list, depth));
        return found == known_.end() ? nullptr : &found->second;
    }
    void note(const ListObject *list, int depth, uint64_t length) { known_[key(list, depth)] = length; }

  private:
    struct Key {
        const ListObject *list;
        int depth;
        bool operator==(const Key &other) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const {
            return std::hash<const void *>()(k.list) ^ (static_cast<size_t>(k.depth) * 0x9e3779b97f4a7c15ULL);
        }
    };
    static Key key(const ListObject *list, int depth) { return {list, depth}; }

    // Tarjan's strongly connected components over the lists reachable from root, without
    // recursion: a list is on a cycle when its component has more than one list or it holds
    // itself.
    void find_cycles(ScriptValue root) {
        if (!is_object_kind(root, OBJ_LIST)) return;
        struct Mark {
            int index;
            int low;
            bool onStack;
        };
        struct Visit {
            const ListObject *list;
            int next; // the item looked at next
        };
        std::unordered_map<const ListObject *, Mark> marks;
        std::vector<const ListObject *> component;
        std::vector<Visit> walk;
        int counter = 0;
        uint64_t steps = 0;
        auto enter = [&](const ListObject *list) {
            marks[list] = {counter, counter, true};
            ++counter;
            component.push_back(list);
            walk.push_back({list, 0});
        };
        enter(value_as_list(root));
        while (!walk.empty()) {
            const ListObject *list = walk.back().list;
            Mark &mark = marks[list];
            if (walk.back().next < list->count) {
                engineStopPoint(++steps);
                ScriptValue item = list->items[walk.back().next++];
                if (!is_object_kind(item, OBJ_LIST)) continue;
                const ListObject *inner = value_as_list(item);
                if (inner == list) onCycle_.insert(list);
                auto found = marks.find(inner);
                if (found == marks.end()) {
                    enter(inner);
                } else if (found->second.onStack) {
                    mark.low = std::min(mark.low, found->second.index);
                }
                continue;
            }
            walk.pop_back();
            if (!walk.empty()) {
                Mark &outer = marks[walk.back().list];
                outer.low = std::min(outer.low, mark.low);
            }
            if (mark.low != mark.index) continue;
            // The component ends at this list: it is a cycle when it holds more lists.
            const bool cycle = component.back() != list;
            const ListObject *member = nullptr;
            do {
                member = component.back();
                component.pop_back();
                marks[member].onStack = false;
                if (cycle) onCycle_.insert(member);
            } while (member != list);
        }
    }

    std::unordered_set<const ListObject *> onCycle_;
    std::unordered_map<Key, uint64_t, KeyHash> known_;
};

// The printers that collect text in memory write a number as "%g" does on a stream.
constexpr size_t kNumberDigitsMax = 64;
size_t formatNumber(double d, char (&digits)[kNumberDigitsMax]) {
    int n = std::snprintf(digits, sizeof digits, "%g", d);
    return n > 0 ? std::min(static_cast<size_t>(n), sizeof digits - 1) : 0;
}

class Printer {
  public:
    explicit Printer(ScriptValue root) : root_(root) {}
    virtual ~Printer() = default;
    virtual void write(const char *s, size_t n) = 0;
    void text(const char *s) { write(s, std::strlen(s)); }
    virtual void number(double d) {
        char digits[kNumberDigitsMax];
        write(digits, formatNumber(d, digits));
    }
    virtual void string(std::string_view s) { write(s.data(), s.size()); }
    virtual const char *unnamed_function() const { return "<script>"; }
    virtual bool full() const { return false; }
    // A printer that counts the whole length: the length printed so far, whether it only counts
    // now, and a length counted without being printed.
    virtual uint64_t printed() const { return 0; }
    virtual bool counting() const { return false; }
    virtual void count(uint64_t) {}

    // Made once the printer only counts.
    ListLengths &list_lengths() {
        if (!lengths_) lengths_ = std::make_unique<ListLengths>(root_);
        return *lengths_;
    }

    const ListObject *open[PRINT_DEPTH_MAX];
    int depth = 0;

  private:
    ScriptValue root_;
    std::unique_ptr<ListLengths> lengths_;
};

class StreamPrinter final : public Printer {
  public:
    StreamPrinter(FILE *stream, ScriptValue root) : Printer(root), stream_(stream) {}
    void write(const char *s, size_t n) override { std::fwrite(s, 1, n, stream_); }
    void number(double d) override { std::fprintf(stream_, "%g", d); }
    void string(std::string_view s) override { text_fprintf(stream_, "%.*s", static_cast<int>(s.size()), s.data()); }
    const char *unnamed_function() const override { return "<stream_script>"; }

  private:
    FILE *stream_;
};

// A stream within the bound of its run's output.
class BoundedStreamPrinter final : public Printer {
  public:
    BoundedStreamPrinter(StreamOutput &output, ScriptValue root) : Printer(root), output_(output) {}
    void write(const char *s, size_t n) override { output_.write(s, n); }
    // As the formatter's "%s" writes it, a piece at a time: a long string is never copied whole.
    void string(std::string_view s) override {
        const size_t length = strnlen(s.data(), s.size());
        std::string piece;
        for (size_t at = 0; at < length;) {
            at = text_translated_piece(s.data(), length, at, piece);
            output_.write(piece.data(), piece.size());
            engineStopPoint();
        }
    }
    const char *unnamed_function() const override { return "<stream_script>"; }
    uint64_t printed() const override { return output_.bound.total; }
    bool counting() const override { return output_.bound.cut; }
    void count(uint64_t n) override { output_.bound.total += n; }

  private:
    StreamOutput &output_;
};

class BufferPrinter final : public Printer {
  public:
    BufferPrinter(char *buffer, int size, ScriptValue root) : Printer(root), buffer_(buffer), size_(size) {
        buffer_[0] = '\0';
    }
    void write(const char *s, size_t n) override {
        size_t room = static_cast<size_t>(size_ - 1 - length_);
        if (n > room) n = room;
        std::memcpy(buffer_ + length_, s, n);
        length_ += static_cast<int>(n);
        buffer_[length_] = '\0';
    }
    bool full() const override { return length_ >= size_ - 1; }

  private:
    char *buffer_;
    int size_;
    int length_ = 0;
};

// Keeps the start of the text, at most `keep` bytes in whole characters, and counts all of it.
// Writes from this length on keep the frame's room (shorter ones stay in the text's own room).
constexpr size_t kFramedWrite = 4096;

class TextPrinter final : public Printer {
  public:
    TextPrinter(std::string &out, size_t keep, ScriptValue root) : Printer(root), out_(out) { bound_.limit = keep; }
    void write(const char *s, size_t n) override {
        const size_t fits = bound_.take(s, n);
        // A long write (a long value printed whole is one, into an empty text) leaves room for
        // the frame of an answer on top; the room grows as a string's would.
        if (const size_t needed = out_.size() + fits + VM_PRINTED_FRAME; fits >= kFramedWrite && needed > out_.capacity())
            out_.reserve(std::max(needed, 2 * out_.capacity()));
        out_.append(s, fits);
    }
    uint64_t printed() const override { return bound_.total; }
    bool counting() const override { return bound_.cut; }
    void count(uint64_t n) override { bound_.total += n; }

  private:
    std::string &out_;
    TextBound bound_;
};

void print_value(Printer &printer, ScriptValue value);

bool list_is_open(const Printer &printer, const ListObject *list) {
    for (int i = 0; i < printer.depth; ++i)
        if (printer.open[i] == list) return true;
    return false;
}

void print_list(Printer &printer, const ListObject *list) {
    if (printer.depth == PRINT_DEPTH_MAX || list_is_open(printer, list)) {
        printer.text("[...]");
        return;
    }
    const int depth = printer.depth;
    if (printer.counting()) {
        if (const uint64_t *known = printer.list_lengths().find(list, depth)) {
            printer.count(*known);
            return;
        }
    }
    const uint64_t before = printer.printed();
    printer.open[printer.depth++] = list;
    printer.text("[");
    for (int i = 0; i < list->count && !printer.full(); ++i) {
        engineStopPoint(static_cast<uint64_t>(i)); // a list of millions of items takes seconds
        if (i > 0) printer.text(", ");
        print_value(printer, list->items[i]);
    }
    printer.text("]");
    printer.depth--;
    if (printer.counting()) {
        ListLengths &lengths = printer.list_lengths();
        if (!lengths.on_cycle(list)) lengths.note(list, depth, printer.printed() - before);
    }
}

void print_function(Printer &printer, const FunctionObject *function) {
    if (function->name == nullptr) {
        printer.text(printer.unnamed_function());
        return;
    }
    printer.text("<fn ");
    printer.text(function->name->chars);
    printer.text(">");
}

void print_object(Printer &printer, ScriptValue value) {
    ScriptObject *object = value_as_object(value);
    switch (static_cast<ObjectKind>(object->kind)) {
    case OBJ_LIST:
        print_list(printer, static_cast<ListObject *>(object));
        break;
    case OBJ_BOUND_METHOD:
        print_function(printer, static_cast<BoundMethodObject *>(object)->method->function);
        break;
    case OBJ_CLASS:
        printer.text(static_cast<ClassObject *>(object)->name->chars);
        break;
    case OBJ_CLOSURE:
        print_function(printer, static_cast<ClosureObject *>(object)->function);
        break;
    case OBJ_FUNCTION:
        print_function(printer, static_cast<FunctionObject *>(object));
        break;
    case OBJ_INSTANCE:
        printer.text(static_cast<InstanceObject *>(object)->klass->name->chars);
        printer.text(" instance");
        break;
    case OBJ_NATIVE:
        printer.text("<native fn>");
        break;
    case OBJ_STRING: {
        std::string scratch;
        printer.string(string_text_view(static_cast<StringObject *>(object), scratch));
        break;
    }
    case OBJ_UPVALUE:
        printer.text("upvalue");
        break;
    }
}

void print_value(Printer &printer, ScriptValue value) {
    if (value_is_bool(value)) {
        printer.text(value_as_bool(value) ? "true" : "false");
    } else if (value_is_nil(value)) {
        printer.text("nil");
    } else if (value_is_number(value)) {
        printer.number(value_as_number(value));
    } else if (value_is_object(value)) {
        print_object(printer, value);
    } else if (value_is_integer(value)) {
        char digits[VALUE_INTEGER_TEXT_MAX];
        value_integer_text(value_as_integer(value), digits);
        printer.text(digits);
    }
}

} // namespace

void StreamOutput::write(const char *written, size_t length) {
    const size_t fits = bound.take(written, length);
    if (fits == 0) return;
    if (stream != nullptr) std::fwrite(written, 1, fits, stream);
    else if (text != nullptr) text->append(written, fits);
}

void value_print_stream(FILE *stream, ScriptValue value) {
    StreamPrinter printer(stream, value);
    print_value(printer, value);
}

void value_print_output(StreamOutput &output, ScriptValue value) {
    BoundedStreamPrinter printer(output, value);
    print_value(printer, value);
}

void object_print_stream(FILE *stream, ScriptValue value) {
    StreamPrinter printer(stream, value);
    print_object(printer, value);
}

size_t value_text(std::string &out, size_t keep, ScriptValue value) {
    TextPrinter printer(out, keep, value);
    print_value(printer, value);
    return printer.printed();
}

char *value_format(char *buffer, int size, ScriptValue value) {
    if (buffer == nullptr || size < 2) return nullptr;
    BufferPrinter printer(buffer, size, value);
    print_value(printer, value);
    return buffer;
}
