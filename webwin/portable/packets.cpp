/*
 * Encodes and decodes the bridge's binary packets and joins them from WebSocket frames. A packet
 * starts with a head of kHeadSize bytes, read by readHead: a signature byte, a four-byte
 * little-endian token, a two-byte id and a command byte. websocketFrame joins a message's binary
 * fragments and hands each whole message to message(), which checks the head's signature and
 * token. For a CMD_MULTI announcement, MultiAssembly instead gathers the following messages up to
 * the announced length before the joined packet is checked.
 */
#include "packets.h"

namespace webwin {
namespace {

// Assembles `count` bytes from `offset`, the first byte lowest: the bytes 0x34, 0x12 give 0x1234.
// Callers check that the bytes lie within the text.
uint32_t littleEndian(std::string_view bytes, size_t offset, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// A decimal number of at most 18 digits (so no sum of a packet's sizes can wrap).
std::optional<uint64_t> decimal(std::string_view text) {
    // At most 18 digits keep the value below 10^18, so the loop cannot overflow. An empty text or
    // any non-digit is refused.
    if (text.empty() || text.size() > 18) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

// Lays out the signature, four 0xFF token bytes, the id low byte first, the command, the payload
// and a closing NUL. The reserve covers all of it.
std::string buildPacket(uint16_t id, unsigned char command, std::string_view payload) {
    std::string packet;
    packet.reserve(payload.size() + kHeadSize + 1);
    packet.push_back(static_cast<char>(WEBWIN_SIGNATURE));
    for (int i = 0; i < 4; ++i) packet.push_back(static_cast<char>(0xFF));
    packet.push_back(static_cast<char>(id & 0xFF));
    packet.push_back(static_cast<char>(id >> 8));
    packet.push_back(static_cast<char>(command));
    packet.append(payload);
    packet.push_back('\0');
    return packet;
}

std::optional<PacketHead> readHead(std::string_view packet) {
    if (packet.size() < kHeadSize || static_cast<unsigned char>(packet[0]) != WEBWIN_SIGNATURE) return std::nullopt;
    PacketHead head;
    head.token = littleEndian(packet, 1, 4);
    head.id = static_cast<uint16_t>(littleEndian(packet, 5, 2));
    head.command = static_cast<unsigned char>(packet[7]);
    return head;
}

std::string_view textAt(std::string_view packet, size_t offset) {
    if (offset >= packet.size()) return {};
    const std::string_view rest = packet.substr(offset);
    return rest.substr(0, rest.find('\0'));
}

// Two 32-bit values right after the head, each little-endian and read as signed, so FF FF FF FF
// gives -1.
std::optional<std::pair<int32_t, int32_t>> readDrag(std::string_view packet) {
    if (packet.size() < kHeadSize + 8) return std::nullopt;
    return std::pair<int32_t, int32_t>(static_cast<int32_t>(littleEndian(packet, 8, 4)),
                                       static_cast<int32_t>(littleEndian(packet, 12, 4)));
}

// All four bytes are compared without stopping at the first difference. A token of 0 matches
// nothing.
bool tokenMatches(std::string_view packet, uint32_t token) {
    if (packet.size() < kHeadSize || token == 0) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < 4; ++i) {
        diff |= static_cast<unsigned char>(static_cast<unsigned char>(packet[1 + i]) ^ ((token >> (8 * i)) & 0xFF));
    }
    return diff == 0;
}

// An empty packet with the refused packet's id and command, so the page can match the refusal to
// its call. A packet too short for a head gets id 0 and command 0.
std::string refusalPacket(std::string_view packet) {
    if (packet.size() < kHeadSize) return buildPacket(0, 0, "");
    return buildPacket(static_cast<uint16_t>(littleEndian(packet, 5, 2)), static_cast<unsigned char>(packet[7]), "");
}

// After the head come the name and its NUL, the sizes as ";"-separated decimals with a NUL, then
// each argument with its NUL, ending exactly at the packet's end. With name "f" and sizes "2;0",
// the arguments "ab" and "" sit at head+6 and head+9, and the packet is head+10 bytes long.
std::optional<Call> readCall(std::string_view packet) {
    if (packet.size() < kHeadSize) return std::nullopt;
    const std::string_view rest = packet.substr(kHeadSize);
    const size_t nameEnd = rest.find('\0');
    if (nameEnd == std::string_view::npos || nameEnd == 0) return std::nullopt;
    Call call;
    call.name = rest.substr(0, nameEnd);
    const size_t sizesStart = nameEnd + 1;
    const size_t sizesEnd = rest.find('\0', sizesStart);
    if (sizesEnd == std::string_view::npos) return std::nullopt;
    const std::string_view sizes = rest.substr(sizesStart, sizesEnd - sizesStart);
    // 64-bit sums: at most 17 sizes of at most 2^32 - 1 each cannot wrap
    uint64_t position = kHeadSize + sizesEnd + 1;
    size_t start = 0;
    while (start <= sizes.size()) {
        size_t end = sizes.find(';', start);
        if (end == std::string_view::npos) end = sizes.size();
        const std::string_view piece = sizes.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const auto size = decimal(piece);
        if (!size || *size > 0xFFFFFFFFu || call.arguments.size() == kMaxArguments) return std::nullopt;
        // each argument is followed by its NUL, within the packet
        if (position + *size >= packet.size() || packet[position + *size] != '\0') return std::nullopt;
        call.arguments.push_back({static_cast<size_t>(position), static_cast<size_t>(*size)});
        position += *size + 1;
    }
    if (position != packet.size()) return std::nullopt;
    return call;
}

// Copies at most size - 1 characters and always ends with a NUL: "hello" into 4 bytes gives "hel".
void copyCut(char *buffer, size_t size, std::string_view text) {
    if (buffer == nullptr || size == 0) return;
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    for (size_t i = 0; i < count; ++i) buffer[i] = text[i];
    buffer[count] = '\0';
}

std::optional<ScriptAnswer> readScriptAnswer(std::string_view packet) {
    // head, error byte and the result's NUL at least
    if (packet.size() < kHeadSize + 2) return std::nullopt;
    ScriptAnswer answer;
    // The byte after the head is the error flag, where any nonzero value means failure. The result
    // is the text after it, up to its NUL.
    answer.error = packet[kHeadSize] != 0;
    answer.result = std::string(textAt(packet, kHeadSize + 1));
    return answer;
}

// A leading byte of value 1, then each nonempty name followed by ",", then one more "," when
// allEvents is set. So {"a", "", "b"} with allEvents gives byte 1 followed by "a,b,,".
std::string tokenAnswer(const std::vector<std::string> &names, bool allEvents) {
    std::string payload(1, '\x01');
    for (const std::string &name : names) {
        if (!name.empty()) payload += name + ",";
    }
    if (allEvents) payload += ",";
    return payload;
}

std::optional<size_t> readMultiLength(std::string_view packet) {
    const auto head = readHead(packet);
    if (!head || head->command != CMD_MULTI) return std::nullopt;
    const auto length = decimal(textAt(packet, kHeadSize));
    if (!length || *length < 1 || *length > kMultiLimit) return std::nullopt;
    return static_cast<size_t>(*length);
}

// True only for an all-digit length above kMultiLimit or longer than 18 digits. An empty or
// non-numeric length is left to readMultiLength, which drops it.
bool announcesTooLong(std::string_view packet) {
    const auto head = readHead(packet);
    if (!head || head->command != CMD_MULTI) return false;
    const std::string_view text = textAt(packet, kHeadSize);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto length = decimal(text);
    return !length || *length > kMultiLimit;  // more than 18 digits is past it too
}

// While closed, only a CMD_MULTI frame with an acceptable length opens a packet. While open,
// frames are appended up to exactly the announced length. With 10 announced, frames of 6 and 4
// complete it, while 6 and then 5 overshoot, and everything is dropped and freed.
MultiAssembly::Step MultiAssembly::add(std::string_view frame) {
    if (!open_) {
        if (frame.size() < kHeadSize || static_cast<unsigned char>(frame[7]) != CMD_MULTI) return Step::not_open;
        const auto length = readMultiLength(frame);
        if (!length) return Step::dropped;
        open_ = true;
        expected_ = *length;
        bytes_.clear();
        return Step::opened;
    }
    if (frame.size() > expected_ - bytes_.size()) {
        open_ = false;
        bytes_.clear();
        bytes_.shrink_to_fit();
        return Step::dropped;
    }
    bytes_.append(frame);
    if (bytes_.size() < expected_) return Step::more;
    open_ = false;
    return Step::complete;
}

std::string MultiAssembly::take() { return std::move(bytes_); }

// A head with the signature and the matching token passes as a copy of the packet. Anything else
// becomes a refusal packet.
PacketReceiver::Result PacketReceiver::checked(std::string_view packet, uint32_t token) {
    Result result;
    if (!readHead(packet) || !tokenMatches(packet, token)) {
        result.kind = Kind::refuse;
        result.bytes = refusalPacket(packet);
        return result;
    }
    result.kind = Kind::packet;
    result.bytes = std::string(packet);
    return result;
}

// While a long packet is being gathered, each message is a chunk, and only the joined packet is
// checked as a whole. Otherwise a message is judged by its head first. It then either announces a
// long packet or passes as a single packet. Messages shorter than a head are ignored.
PacketReceiver::Result PacketReceiver::message(std::string_view message, uint32_t token) {
    if (multi_.open()) {
        if (multi_.add(message) != MultiAssembly::Step::complete) return {};
        const std::string whole = multi_.take();
        if (whole.size() < kHeadSize) return {};
        return checked(whole, token);
    }
    if (message.size() < kHeadSize) return {};
    Result result = refusedHead(message, token);
    if (result.kind == Kind::refuse) return result;
    if (static_cast<unsigned char>(message[7]) == CMD_MULTI) {
        if (announcesTooLong(message)) return tooLong(message);
        multi_.add(message);  // a length of 0, or no number, drops the frame
        return {};
    }
    result.kind = Kind::packet;
    result.bytes = std::string(message);
    return result;
}

// A packet longer than the program takes: the page is refused, so that its calls fail at once.
PacketReceiver::Result PacketReceiver::tooLong(std::string_view start) {
    Result result;
    result.kind = Kind::refuse;
    result.bytes = refusalPacket(start);  // before the fragments it may point into go
    joining_ = Joining::skipping;
    fragments_.clear();
    fragments_.shrink_to_fit();
    return result;
}

// A refusal when the head at the start of a packet is unsigned or carries another token.
PacketReceiver::Result PacketReceiver::refusedHead(std::string_view start, uint32_t token) {
    // Only the head bytes are judged, so joined fragments can be checked before the rest arrives.
    // An accepted head gives an empty result.
    Result result = checked(start.substr(0, kHeadSize), token);
    if (result.kind != Kind::refuse) return {};
    return result;
}

// Control frames are passed over. A non-binary message is ignored along with its continuations. A
// binary message is refused early when its head fails or its size passes kMultiLimit; otherwise it
// goes to message() once its final fragment arrives.
PacketReceiver::Result PacketReceiver::websocketFrame(int bits, std::string_view bytes, uint32_t token) {
    const int opcode = bits & 0x0F;
    const bool final = (bits & kFinalFragment) != 0;
    // Control frames may come between the fragments of a message.
    if (opcode >= kOpcodeFirstControl) return {};
    if (opcode != kOpcodeContinuation) {
        // A new message: one still being joined was never finished and goes.
        joining_ = Joining::none;
        fragments_.clear();
        head_checked_ = false;
        if (opcode != kOpcodeBinary) {
            if (!final) joining_ = Joining::skipping;
            return {};
        }
        if (bytes.size() > kMultiLimit) return tooLong(bytes);
        if (final) return message(bytes, token);
        joining_ = Joining::binary;
    } else if (joining_ == Joining::none) {
        return {};  // nothing to continue
    }
    if (joining_ == Joining::binary) {
        // The check compares against the room left rather than a sum, which cannot wrap since
        // fragments_ never exceeds kMultiLimit. The refusal echoes the joined head when one is
        // complete.
        if (bytes.size() > kMultiLimit - fragments_.size()) {
            return tooLong(fragments_.size() >= kHeadSize ? std::string_view(fragments_) : bytes);
        }
        fragments_.append(bytes);
    }
    // A packet's head is checked as soon as it is there, as for a whole message (chunks of a
    // long packet have none).
    if (joining_ == Joining::binary && !head_checked_ && !multi_.open() && fragments_.size() >= kHeadSize) {
        head_checked_ = true;
        Result refused = refusedHead(fragments_, token);
        if (refused.kind == Kind::refuse) {
            joining_ = Joining::skipping;
            fragments_.clear();
            return refused;
        }
    }
    if (!final) return {};
    const bool whole = joining_ == Joining::binary;
    joining_ = Joining::none;
    head_checked_ = false;
    if (!whole) return {};
    const std::string joined = std::move(fragments_);
    fragments_.clear();
    return message(joined, token);
}

}  // namespace webwin
