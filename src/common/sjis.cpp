#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace velmarin {
namespace {

// Converts with iconv; on a sequence that does not convert, appends `bad` and
// steps over `badStep(input)` bytes.
template <typename BadStep>
std::string Convert(const char *to, const char *from, std::string_view in, std::string_view bad,
                    BadStep badStep) {
	std::string out;
	if (in.empty()) return out;
	iconv_t cd = iconv_open(to, from);
	if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
	out.reserve(in.size() * 2);
	char *src = const_cast<char *>(in.data());
	size_t srcLeft = in.size();
	char buf[1024];
	while (srcLeft > 0) {
		char *dst = buf;
		size_t dstLeft = sizeof buf;
		size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
		out.append(buf, dst - buf);
		if (r == static_cast<size_t>(-1)) {
			if (errno == E2BIG) continue;
			// EILSEQ or EINVAL: an unconvertible or cut-off sequence.
			size_t step = badStep(std::string_view(src, srcLeft));
			out.append(bad);
			src += step;
			srcLeft -= step;
			iconv(cd, nullptr, nullptr, nullptr, nullptr);
		}
	}
	iconv_close(cd);
	return out;
}

size_t Utf8Step(std::string_view s) {
	auto b = static_cast<uint8_t>(s[0]);
	size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
	return n > s.size() ? s.size() : n;
}

size_t SjisStep(std::string_view s) {
	return (IsSjisLead(static_cast<uint8_t>(s[0])) && s.size() >= 2) ? 2 : 1;
}

}  // namespace

std::string Sj(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?", Utf8Step); }

std::string ToUtf8(std::string_view sjis) {
	return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", SjisStep);
}

std::string SjFormat(const char *formatUtf8, ...) {
	std::string format = Sj(formatUtf8);
	va_list args;
	va_start(args, formatUtf8);
	va_list copy;
	va_copy(copy, args);
	int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
	va_end(copy);
	std::string out(n > 0 ? n : 0, '\0');
	if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format.c_str(), args);
	va_end(args);
	return out;
}

std::string LowerAscii(std::string_view s) {
	std::string out(s);
	for (size_t i = 0; i < out.size(); ++i) {
		auto b = static_cast<uint8_t>(out[i]);
		if (IsSjisLead(b)) { ++i; continue; }
		if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
	}
	return out;
}

std::string UpperAscii(std::string_view s) {
	std::string out(s);
	for (size_t i = 0; i < out.size(); ++i) {
		auto b = static_cast<uint8_t>(out[i]);
		if (IsSjisLead(b)) { ++i; continue; }
		if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 32);
	}
	return out;
}

void CutToCapacity(std::string &s, size_t capacity) {
	if (s.size() <= capacity) return;
	size_t n = 0;
	while (n < s.size()) {
		size_t step = IsSjisLead(static_cast<uint8_t>(s[n])) && n + 1 < s.size() ? 2 : 1;
		if (n + step > capacity) break;
		n += step;
	}
	s.resize(n);
}

}  // namespace velmarin
