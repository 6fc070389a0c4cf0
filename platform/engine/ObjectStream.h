#pragma once
// A small self-describing binary object stream for records saved to disk: it names the record
// type and each field with its kind, in declaration order, and ends with a checksum, so that a
// damaged, truncated or foreign file is reported instead of being read as zeros.
//
// Layout (little endian): "ZOBJ", version u8, type name, field count u16, then per field: name,
// kind u8, value; then CRC-32 (u32) of everything before it. A name is u16 length + UTF-8 bytes;
// an int list is a presence byte, then u32 count and the elements, each tagged with its kind, so
// that an absent list and an empty one stay apart.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zen::engine {

using IntList = std::optional<std::vector<std::int32_t>>;

/// Why bytes could not be read as the expected record.
class ObjectStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectWriter {
public:
    explicit ObjectWriter(std::string_view typeName);
    void Int(std::string_view name, std::int32_t value);
    void Ints(std::string_view name, const IntList& value);
    /// The whole stream, checksum included.
    [[nodiscard]] std::string Finish();

private:
    std::string bytes_;
    std::uint16_t fields_ = 0;
    std::size_t countAt_ = 0;
};

class ObjectReader {
public:
    /// Checks the frame, the checksum and that the stream holds a `typeName`.
    ObjectReader(std::string_view bytes, std::string_view typeName);
    [[nodiscard]] std::int32_t Int(std::string_view name) const;
    [[nodiscard]] IntList Ints(std::string_view name) const;

private:
    using Value = std::variant<std::int32_t, IntList>;
    [[nodiscard]] const Value& Find(std::string_view name, const char* kind) const;

    std::vector<std::pair<std::string, Value>> fields_;
};

[[nodiscard]] std::uint32_t Crc32(std::string_view bytes);

}  // namespace zen::engine
