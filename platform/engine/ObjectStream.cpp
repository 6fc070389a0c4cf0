/*
 * Writes named integer and list fields into a checksummed byte string and reads them back.
 * ObjectWriter appends fields as they are added, and Finish then fills in their count and appends
 * the checksum. ObjectReader does its parsing in the constructor: it verifies the checksum, walks
 * the body with a Cursor and stores the fields, which Int and Ints later look up by name. A
 * mismatch ends in an ObjectStreamError.
 */
#include "platform/engine/ObjectStream.h"

#include <array>

namespace zen::engine {

namespace {

constexpr std::string_view kMagic = "ZOBJ";
constexpr std::uint8_t kVersion = 1;
// These values are part of the file format: changing one makes saved files unreadable.
enum Kind : std::uint8_t { kInt = 1, kIntList = 3 };

void PutU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

void PutU16(std::string& out, std::uint16_t v) {
    // The lowest byte goes first whatever the machine's own order: 0x0102 becomes 02 01.
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutText(std::string& out, std::string_view text) {
    // The length prefix has 16 bits, so 65535 bytes is the longest text; the check comes before
    // anything is appended.
    if (text.size() > 0xFFFF)
        throw ObjectStreamError("a text of " + std::to_string(text.size()) + " bytes is too long");
    PutU16(out, static_cast<std::uint16_t>(text.size()));
    out.append(text);
}

/// Reads the stream front to back; every read checks there is enough left.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    std::string_view Take(std::size_t n) {
        // The position never passes the end, so the subtraction cannot wrap, whereas at_ + n could
        // for a huge n.
        if (bytes_.size() - at_ < n) throw ObjectStreamError("the file ends too early (truncated)");
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    std::uint32_t Unsigned(int size) {
        const std::string_view raw = Take(static_cast<std::size_t>(size));
        std::uint32_t v = 0;
        // Going through unsigned char keeps a byte such as 0xFF from being sign-extended over the
        // higher bits.
        for (int i = 0; i < size; ++i) v |= std::uint32_t(static_cast<unsigned char>(raw[i])) << (8 * i);
        return v;
    }
    std::string Text() { return std::string(Take(Unsigned(2))); }
    [[nodiscard]] bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Entry i holds the result of eight bit steps on i, so the loop below needs one lookup per
    // byte. Empty input gives 0, as the two inversions cancel.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

ObjectWriter::ObjectWriter(std::string_view typeName) {
    bytes_.append(kMagic);
    PutU8(bytes_, kVersion);
    PutText(bytes_, typeName);
    // The count is not known yet: two zero bytes hold its place until Finish.
    countAt_ = bytes_.size();
    PutU16(bytes_, 0);
}

void ObjectWriter::Int(std::string_view name, std::int32_t value) {
    PutText(bytes_, name);
    PutU8(bytes_, kInt);
    PutU32(bytes_, static_cast<std::uint32_t>(value));
    ++fields_;
}

void ObjectWriter::Ints(std::string_view name, const IntList& value) {
    PutText(bytes_, name);
    PutU8(bytes_, kIntList);
    // An absent list is the single byte 0; an empty one is 1 and a zero count; each element then
    // adds five bytes.
    PutU8(bytes_, value ? 1 : 0);
    if (value) {
        PutU32(bytes_, static_cast<std::uint32_t>(value->size()));
        for (const std::int32_t id : *value) {
            PutU8(bytes_, kInt);
            PutU32(bytes_, static_cast<std::uint32_t>(id));
        }
    }
    ++fields_;
}

std::string ObjectWriter::Finish() {
    bytes_[countAt_] = static_cast<char>(fields_ & 0xFF);
    bytes_[countAt_ + 1] = static_cast<char>(fields_ >> 8);
    // The count must be in place first, because the checksum covers it. The buffer is then moved
    // out, so Finish ends the writer's use.
    PutU32(bytes_, Crc32(bytes_));
    return std::move(bytes_);
}

ObjectReader::ObjectReader(std::string_view bytes, std::string_view typeName) {
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
        throw ObjectStreamError("not a saved object (unknown file type)");
    if (bytes.size() < kMagic.size() + 1 + 4) throw ObjectStreamError("the file ends too early (truncated)");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Cursor crc(bytes.substr(bytes.size() - 4));
    // Checked before parsing, so that damage is reported as such and not as a strange version or
    // field.
    if (crc.Unsigned(4) != Crc32(body)) throw ObjectStreamError("the checksum does not match (damaged or truncated)");

    Cursor in(body);
    in.Take(kMagic.size());
    if (const auto version = in.Unsigned(1); version != kVersion)
        throw ObjectStreamError("stream version " + std::to_string(version) + " is not known");
    const std::string type = in.Text();
    if (type != typeName) throw ObjectStreamError("it holds a " + type + ", not a " + std::string(typeName));
    const auto count = in.Unsigned(2);
    for (std::uint32_t f = 0; f < count; ++f) {
        std::string name = in.Text();
        switch (in.Unsigned(1)) {
            case kInt:
                fields_.emplace_back(std::move(name), static_cast<std::int32_t>(in.Unsigned(4)));
                break;
            case kIntList: {
                IntList list;
                if (in.Unsigned(1) != 0) {
                    const auto n = in.Unsigned(4);
                    list.emplace();
                    // Nothing is reserved for n: a count that is too high runs into the end of the
                    // body and throws instead of claiming memory up front.
                    for (std::uint32_t i = 0; i < n; ++i) {
                        if (in.Unsigned(1) != kInt)
                            throw ObjectStreamError("an element of '" + name + "' is not an integer");
                        list->push_back(static_cast<std::int32_t>(in.Unsigned(4)));
                    }
                }
                fields_.emplace_back(std::move(name), std::move(list));
                break;
            }
            default:
                throw ObjectStreamError("field '" + name + "' has an unknown kind");
        }
    }
    if (!in.AtEnd()) throw ObjectStreamError("there are bytes after the last field");
}

// Callers need not follow the stored order, and the first of equal names wins; kind only serves
// the message.
const ObjectReader::Value& ObjectReader::Find(std::string_view name, const char* kind) const {
    for (const auto& [fieldName, value] : fields_)
        if (fieldName == name) return value;
    throw ObjectStreamError(std::string("the ") + kind + " field '" + std::string(name) + "' is missing");
}

std::int32_t ObjectReader::Int(std::string_view name) const {
    const Value& v = Find(name, "integer");
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    throw ObjectStreamError("field '" + std::string(name) + "' is not an integer");
}

IntList ObjectReader::Ints(std::string_view name) const {
    const Value& v = Find(name, "list");
    if (const auto* l = std::get_if<IntList>(&v)) return *l;
    throw ObjectStreamError("field '" + std::string(name) + "' is not a list");
}

}  // namespace zen::engine
