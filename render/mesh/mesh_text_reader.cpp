/*
 * Splits a text buffer into words separated by white space and accepts a word as a number only
 * when the whole word parses, keeping the failing word for error lines. Open fills the buffer and
 * resets the read position, and every read moves that position forward, so reads must follow the
 * file's order.
 */
#include "render/mesh/mesh_text_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <type_traits>

#include "platform/sys/files.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A leading '+' is a sign the stream extraction accepts and from_chars does not.
std::string_view Unsigned(std::string_view w) {
    // "+5" becomes "5"; a lone "+", "+-5" or "++5" is left as it is, so from_chars rejects it.
    if (w.size() > 1 && w[0] == '+' && w[1] != '-' && w[1] != '+') w.remove_prefix(1);
    return w;
}

template <typename T>
bool ParseWhole(std::string_view w, T& out) {
    w = Unsigned(w);
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(w.data(), end, out, std::chars_format::general);
    else
        r = std::from_chars(w.data(), end, out);
    // Fails on overflow (result_out_of_range) and on any trailing character: "12x" stops at x, so
    // ptr is not end.
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

YMeshTextReader::OpenResult YMeshTextReader::Open(const char* path) {
    text_.clear();
    source_ = path ? path : "";
    pos_ = 0;
    bad_.clear();
    // The buffer is emptied on both failure paths, so after a failed Open the first word read is
    // "".
    switch (plat::ReadFile(path ? path : "", text_, MAX_FILE_BYTES, true)) {
        case plat::ReadStatus::Ok: return OpenResult::Ok;
        case plat::ReadStatus::TooLarge: text_.clear(); return OpenResult::TooLarge;
        default: text_.clear(); return OpenResult::Missing;
    }
}

std::string_view YMeshTextReader::NextWord() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    return std::string_view(text_).substr(start, pos_ - start);
}

std::string YMeshTextReader::Word() { return std::string(NextWord()); }

bool YMeshTextReader::Fail(std::string_view word) {
    // Long junk is cut so the error line stays readable.
    bad_.assign(word.substr(0, 64));
    return false;
}

bool YMeshTextReader::Int(int32_t& out) {
    const std::string_view w = NextWord();
    return ParseWhole(w, out) || Fail(w);
}

bool YMeshTextReader::UInt(uint32_t& out) {
    const std::string_view w = NextWord();
    int64_t v = 0;
    // Parsed as 64-bit so that negatives can be range-checked: "-1" passes and wraps to
    // 4294967295, while "4294967296" fails.
    if (!ParseWhole(w, v) || v < INT32_MIN || v > UINT32_MAX) return Fail(w);
    out = static_cast<uint32_t>(v);
    return true;
}

bool YMeshTextReader::Real(float& out) {
    const std::string_view w = NextWord();
    return (ParseWhole(w, out) && std::isfinite(out)) || Fail(w);
}

bool YMeshTextReader::CouldHold(int64_t count, int wordsEach) const {
    if (count < 0) return false;
    // n words need at least 2n-1 bytes. With 9 bytes left, 9/2+1 = 5 words fit, so a count of 2
    // with 3 words each is refused.
    return count * wordsEach <= static_cast<int64_t>(Remaining() / 2 + 1);
}
