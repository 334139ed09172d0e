#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

namespace {

// A text given for %s, cut to `precision` bytes at a character boundary. A
// two-byte character cut off at its end (a name ending in a lone lead byte)
// becomes '?': left as it is, its lead byte would take the first byte of the
// message text after it as its second byte and garble the rest.
std::string WholeCharacters(const char *text, long precision) {
	std::string_view in(text ? text : "(null)");
	if (precision >= 0 && in.size() > static_cast<size_t>(precision)) in = in.substr(0, precision);
	std::string out;
	out.reserve(in.size());
	for (size_t i = 0; i < in.size();) {
		bool lead = IsSjisLead(static_cast<uint8_t>(in[i]));
		if (lead && i + 1 < in.size()) {
			out.append(in.substr(i, 2));
			i += 2;
		} else {
			out += lead ? '?' : in[i];
			++i;
		}
	}
	return out;
}

std::string FormatOne(const char *piece, ...) {
	va_list args;
	va_start(args, piece);
	va_list copy;
	va_copy(copy, args);
	int n = std::vsnprintf(nullptr, 0, piece, copy);
	va_end(copy);
	std::string out(n > 0 ? n : 0, '\0');
	if (n > 0) std::vsnprintf(out.data(), out.size() + 1, piece, args);
	va_end(args);
	return out;
}

}  // namespace

std::string SjFormat(const char *formatUtf8, ...) {
	// Each conversion is formatted on its own, so a %s text is put in whole
	// characters (WholeCharacters) before it joins the message.
	const std::string format = Sj(formatUtf8);
	va_list args;
	va_start(args, formatUtf8);
	std::string out;
	for (size_t i = 0; i < format.size();) {
		char c = format[i];
		if (c != '%') {
			out += c;
			++i;
			continue;
		}
		size_t start = i++;
		auto in = [&](const char *set) { return i < format.size() && std::strchr(set, format[i]) && format[i]; };
		while (in("-+ #0")) ++i;
		int width = 0;
		bool starWidth = false;
		if (in("*")) starWidth = true, ++i;
		while (in("0123456789")) ++i;
		long precision = -1;
		size_t precisionAt = std::string::npos;
		if (in(".")) {
			precisionAt = i++;
			precision = 0;
			if (in("*")) {
				++i;
				precision = -2;  // from the arguments
			}
			while (in("0123456789")) precision = precision * 10 + (format[i++] - '0');
		}
		std::string length;
		while (in("hlzjtL")) length += format[i++];
		if (i >= format.size()) {
			out.append(format, start, std::string::npos);
			break;
		}
		char conversion = format[i++];
		std::string piece = format.substr(start, i - start);
		// A '*' takes its number from the arguments; the piece gets it written out.
		if (starWidth) {
			width = va_arg(args, int);
			piece.replace(piece.find('*'), 1, std::to_string(width));
		}
		if (precision == -2) {
			precision = va_arg(args, int);
			piece.replace(piece.find('*'), 1, std::to_string(precision));
		}
		switch (conversion) {
		case '%':
			out += '%';
			break;
		case 's': {
			std::string text = WholeCharacters(va_arg(args, const char *), precision);
			// The precision was applied by character; width and flags stay.
			size_t dot = piece.find('.');
			std::string plain = precisionAt == std::string::npos ? piece : piece.substr(0, dot) + "s";
			out += FormatOne(plain.c_str(), text.c_str());
			break;
		}
		case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': {
			// Integers: int, or the long forms named by the length.
			if (length == "l" || length == "z" || length == "j" || length == "t" || length == "ll") {
				long long v = length == "ll" ? va_arg(args, long long) : va_arg(args, long);
				out += FormatOne(piece.c_str(), v);
			} else {
				int v = va_arg(args, int);
				out += FormatOne(piece.c_str(), v);
			}
			break;
		}
		case 'f': case 'g': case 'e': case 'F': case 'G': case 'E': {
			double v = va_arg(args, double);
			out += FormatOne(piece.c_str(), v);
			break;
		}
		case 'p': {
			void *v = va_arg(args, void *);
			out += FormatOne(piece.c_str(), v);
			break;
		}
		default:
			out += piece;  // not a conversion the engine's texts use: kept as written
		}
	}
	va_end(args);
	return out;
}

bool NameLeavesFolder(std::string_view s) {
	int depth = 0;
	std::string component;
	auto endComponent = [&] {
		if (component == "..") --depth;
		else if (!component.empty() && component != ".") ++depth;
		component.clear();
		return depth < 0;
	};
	for (size_t i = 0; i < s.size(); ++i) {
		auto b = static_cast<uint8_t>(s[i]);
		if (IsSjisLead(b) && i + 1 < s.size()) {
			component += s[i];
			component += s[++i];  // a trail byte equal to '\' belongs to its character
		} else if (b == '\\' || b == '/') {
			if (endComponent()) return true;
		} else {
			component += s[i];
		}
	}
	return endComponent();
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
