// A sound plug-in for the tests: expand(src, dst) turns a ".snd" file (the
// bytes "SND1" then 16-bit stereo samples at 44,100 Hz) into a WAV file. A
// source of any other kind leaves no file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
void Put32(std::FILE *f, uint32_t v) {
	uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
	std::fwrite(b, 1, 4, f);
}
}  // namespace

extern "C" int expand(const char *src, const char *dst) {
	std::FILE *in = std::fopen(src, "rb");
	if (!in) return 0;
	std::vector<uint8_t> bytes;
	uint8_t buf[4096];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.insert(bytes.end(), buf, buf + n);
	std::fclose(in);
	if (bytes.size() < 4 || std::memcmp(bytes.data(), "SND1", 4) != 0) return 0;
	std::FILE *out = std::fopen(dst, "wb");
	if (!out) return 0;
	uint32_t data = static_cast<uint32_t>(bytes.size() - 4);
	std::fwrite("RIFF", 1, 4, out);
	Put32(out, 36 + data);
	std::fwrite("WAVEfmt ", 1, 8, out);
	const uint8_t fmt[20] = {16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
	std::fwrite(fmt, 1, sizeof fmt, out);
	std::fwrite("data", 1, 4, out);
	Put32(out, data);
	std::fwrite(bytes.data() + 4, 1, data, out);
	std::fclose(out);
	return 1;
}
