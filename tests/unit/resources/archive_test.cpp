// The archive reader against archives laid out byte by byte: lookup order,
// case and separators in the index and in the scan before it exists, leading
// bytes, the additional folder, damaged and truncated archives, member reads
// by method, and the archive commands.
#include <gtest/gtest.h>

#include "archive_test_util.h"
#include "resources/archive.h"
#include "resources/archive_format.h"
#include "resources/bmp24.h"
#include "resources/lzss.h"
#include "resources/member_stream.h"
#include "resources/spb.h"
#include "test_bits.h"

namespace velmarin {
namespace {

using test::Be16;
using test::Be32;
using test::HandMember;
using test::KroBytes;
using test::WriteFile;

// Writes small archives into the game folder and looks members up in two ways: by scanning the
// archive files while no index exists, and through the index that BuildIndex makes. Find turns a
// name into a location, and Read loads that location and returns the content, or a text for a
// missing member or a fatal error, so tables can compare plain strings. Mode, folder and index
// live in e.archives; tests that repeat a setup replace it with a fresh ArchiveState. Files
// written after the index is built are not added to it.
class Archive : public test::GameFolderTest {
protected:
	std::optional<MemberLocation> Find(const std::string &nameUtf8) { return LocateMember(e, Sj(nameUtf8)); }
	std::string Read(const std::string &nameUtf8) {
		std::optional<MemberLocation> where = Find(nameUtf8);
		if (!where) return "(not found)";
		std::string out;
		std::string fatal = FatalOf([&] {
			std::vector<uint8_t> bytes = ReadMember(e, *where, Sj(nameUtf8));
			out.assign(bytes.begin(), bytes.end());
		});
		// FatalOf yields "(none)" when nothing fatal happened; only then does out hold the member.
		return fatal == "(none)" ? out : "(fatal) " + fatal;
	}
	void BuildIndex() { BuildArchiveIndex(e.archives); }
};

// The count takes two bytes and the data start four, high byte first. The 13 bytes after the name
// are one method byte and three four-byte numbers. The length 27 (25 + 2) is passed because the
// bytes contain zeros, which would otherwise end the string.
TEST_F(Archive, ReadsAnArchiveWrittenByteByByte) {
	// One stored member "a.txt" holding "hi": data start 6 + 6 + 13 = 25.
	WriteFile("arc.kro", std::string("\x00\x01" "\x00\x00\x00\x19" "a.txt\0" "\x00" "\x00\x00\x00\x00"
	                                 "\x00\x00\x00\x02" "\x00\x00\x00\x02" "hi", 27));
	std::optional<MemberLocation> where = Find("A.TXT");
	ASSERT_TRUE(where.has_value());
	EXPECT_EQ(where->offset, 25);
	EXPECT_EQ(where->compressedSize, 2u);
	EXPECT_EQ(Read("a.txt"), "hi");
	BuildIndex();
	EXPECT_EQ(Read("A.txt"), "hi");
}

TEST_F(Archive, IndexIgnoresCaseButTheScanComparesStoredNamesUnchanged) {
	// A request is lowered and its '/' becomes '\' before comparing. "BG/SKY2.BMP" turns into
	// "bg\sky2.bmp", which equals the stored "BG\SKY2.BMP" only once the index has lowered that
	// too.
	WriteFile("arc.kro", KroBytes({{"bg\\sky.bmp", 0, "lower"}, {"BG\\SKY2.BMP", 0, "upper"}, {"ev/a.bmp", 0, "slash"}}));
	struct Case {
		const char *request;
		const char *beforeIndex;
		const char *afterIndex;
	};
	const Case cases[] = {
		{"BG/Sky.BMP", "lower", "lower"},
		{"bg\\sky.bmp", "lower", "lower"},
		{"BG/SKY2.BMP", "(not found)", "upper"},  // the request is lowered, the stored name is not
		{"bg\\sky2.bmp", "(not found)", "upper"},
		{"ev/a.bmp", "(not found)", "(not found)"},  // a stored '/' never matches
		{"ev\\a.bmp", "(not found)", "(not found)"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.request);
		EXPECT_EQ(Read(c.request), c.beforeIndex);
	}
	BuildIndex();
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string("indexed ") + c.request);
		EXPECT_EQ(Read(c.request), c.afterIndex);
	}
}

TEST_F(Archive, LowestArchiveNumberThenFirstEntryWins) {
	WriteFile("arc.kro", KroBytes({{"x.txt", 0, "arc0-first"}, {"x.txt", 0, "arc0-second"}}));
	WriteFile("arc1.kro", KroBytes({{"x.txt", 0, "arc1"}, {"y.txt", 0, "y-arc1"}}));
	WriteFile("arc2.kro", KroBytes({{"y.txt", 0, "y-arc2"}, {"z.txt", 0, "z-arc2"}}));
	for (int pass = 0; pass < 2; ++pass) {
		SCOPED_TRACE(pass ? "indexed" : "scanned");
		EXPECT_EQ(Read("x.txt"), "arc0-first");
		EXPECT_EQ(Read("y.txt"), "y-arc1");
		EXPECT_EQ(Read("z.txt"), "z-arc2");
		// Built at the end of the first pass, so the second repeats the same lookups through the
		// index.
		BuildIndex();
	}
}

TEST_F(Archive, AMissingNumberEndsTheNumberedArchives) {
	WriteFile("arc.kro", KroBytes({{"a", 0, "0"}}));
	// arc1.kro is absent, so neither the scan nor the index goes on to arc2.kro.
	WriteFile("arc2.kro", KroBytes({{"b", 0, "2"}}));
	EXPECT_EQ(Read("b"), "(not found)");
	BuildIndex();
	EXPECT_EQ(Read("b"), "(not found)");
	EXPECT_EQ(Read("a"), "0");
}

TEST_F(Archive, WithoutArcKroNoNumberedArchiveIsRead) {
	WriteFile("arc1.kro", KroBytes({{"a", 0, "1"}}));
	EXPECT_EQ(Read("a"), "(not found)");
	BuildIndex();
	EXPECT_EQ(Read("a"), "(not found)");
}

TEST_F(Archive, LeadingBytesAreSkippedAndCountedOnce) {
	struct Case {
		const char *what;
		std::vector<const char *> commands;
		std::string leading;
	};
	const Case cases[] = {
		{"kro", {"kro"}, ""},
		{"kr2", {"kr2"}, "J"},
		{"kr3", {"kr3"}, "JK"},
		{"kr2 and kr3", {"kr2", "kr3"}, "JKL"},
		// The define section runs again after definereset: still one byte.
		{"kr2 twice", {"kr2", "kr2"}, "J"},
		{"kr3 kr2 kr3", {"kr3", "kr2", "kr3"}, "JKL"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// Starts each row with no leading bytes counted; those of the row before would otherwise
		// add up.
		e.archives = ArchiveState{};
		// kr2 stands for one byte and kr3 for two, each counted at most once in whatever order
		// they come: kr3 kr2 kr3 gives 2 + 1 = 3.
		for (const char *command : c.commands) Run(command);
		EXPECT_TRUE(e.archives.archiveMode);
		WriteFile("arc.kro", KroBytes({{"one", 0, "first"}, {"two", 0, "second"}}, c.leading));
		EXPECT_EQ(Read("two"), "second");
		BuildIndex();
		// An entry takes 4 + 13 = 17 bytes and "first" takes 5, so "two" lies at 6 + 34 + 5 = 45
		// in every row. The leading bytes are kept apart in leadingBytes and must be added when
		// the file is read.
		std::optional<MemberLocation> where = Find("two");
		ASSERT_TRUE(where.has_value());
		// Offsets are counted from the end of the leading bytes.
		EXPECT_EQ(where->offset, 6 + 2 * 17 + 5);
		EXPECT_EQ(where->leadingBytes, c.leading.size());
		EXPECT_EQ(Read("two"), "second");
	}
}

TEST_F(Archive, AdditionalFolderIsArchiveTen) {
	WriteFile("extra/arc.kro", KroBytes({{"a", 0, "extra"}, {"b", 0, "extra-b"}}));
	// "b" is in both archives: the numbered ones are searched before the additional folder, so
	// "main-b" wins.
	WriteFile("arc.kro", KroBytes({{"b", 0, "main-b"}}));
	Run("kro");
	Run("addkrodir", "\"extra\\\"");
	EXPECT_EQ(Read("a"), "extra");
	EXPECT_EQ(Read("b"), "main-b");
	BuildIndex();
	EXPECT_EQ(Read("a"), "extra");
	EXPECT_EQ(Read("b"), "main-b");
}

TEST_F(Archive, AdditionalFolderIsIndexedWhenTheNumberedOnesAreMissingOrDamaged) {
	WriteFile("extra/arc.kro", KroBytes({{"a", 0, "extra"}}));
	Run("addkrodir", "\"extra\"");
	const std::string damaged[] = {"", std::string("\x00\x05\x00", 3), Be16(2) + Be32(100) + "na"};
	for (const std::string &bytes : damaged) {
		SCOPED_TRACE(bytes.size());
		// BuildArchiveIndex does nothing once the index is built, so both the flag and the content
		// are reset for each damaged form.
		e.archives.indexBuilt = false;
		e.archives.index = {};
		// Removes the file of the round before; a round without bytes then runs with no arc.kro at
		// all.
		std::filesystem::remove("arc.kro");
		if (!bytes.empty()) WriteFile("arc.kro", bytes);
		BuildIndex();
		EXPECT_EQ(Read("a"), "extra");
	}
}

TEST_F(Archive, DamagedArchivesAreNotFoundNeverACrash) {
	// The first entry takes 6 + 13 = 19 bytes, so a cut at 6 + 19 + 5 falls inside the name of the
	// second.
	const std::string good = KroBytes({{"first", 0, "1"}, {"second", 0, "2"}});
	struct Case {
		const char *what;
		std::string bytes;
		const char *scanFirst, *scanSecond, *indexFirst, *indexSecond;
	};
	const Case cases[] = {
		{"empty file", "", "(not found)", "(not found)", "(not found)", "(not found)"},
		{"header cut", good.substr(0, 4), "(not found)", "(not found)", "(not found)", "(not found)"},
		// An entry list cut inside the second entry: the index keeps the first,
		// whose bytes are not in the file.
		{"entry cut", good.substr(0, 6 + 19 + 5), "(fatal) firstが開けませんでした。", "(not found)",
		 "(fatal) firstが開けませんでした。", "(not found)"},
		{"name without its zero", good.substr(0, 6 + 3), "(not found)", "(not found)", "(not found)", "(not found)"},
		{"count larger than the entries", Be16(3) + good.substr(2), "1", "2", "1", "2"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		e.archives = ArchiveState{};
		WriteFile("arc.kro", c.bytes);
		// This intact "second" is never the one returned. A damaged arc.kro ends the numbered
		// archives for the scan and the index alike, and in the last row arc.kro has its own
		// "second".
		WriteFile("arc1.kro", KroBytes({{"second", 0, "from arc1"}}));
		// Before the index, a damaged archive ends the scan at once.
		EXPECT_EQ(Read("first"), c.scanFirst);
		EXPECT_EQ(Read("second"), c.scanSecond);
		BuildIndex();
		EXPECT_EQ(Read("first"), c.indexFirst);
		EXPECT_EQ(Read("second"), c.indexSecond);
	}
}

TEST_F(Archive, MembersOutsideTheFileOrWithUnknownMethodsCannotBeOpened) {
	struct Case {
		const char *what;
		HandMember member;
	};
	// The data starts at 6 + 15 = 21. Added in 32 bits, 21 + 0xFFFFFFFE would wrap to 19, which
	// lies inside the 24-byte file, so the range has to be worked out in 64 bits.
	const Case cases[] = {
		{"offset past the end", {"m", 0, "abc", test::kSameSize, 100}},
		{"last byte one past the end", {"m", 0, "abc", test::kSameSize, 1}},
		{"offset that wraps 32 bits", {"m", 0, "abc", test::kSameSize, 0xFFFFFFFE}},
		{"unknown method", {"m", 7, "abc"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		for (int pass = 0; pass < 2; ++pass) {
			e.archives = ArchiveState{};
			WriteFile("arc.kro", KroBytes({c.member}));
			if (pass) BuildIndex();
			std::optional<MemberLocation> where = Find("m");
			// Lookup succeeds even for these members; range and method are checked only when the
			// member is read or opened.
			ASSERT_TRUE(where.has_value());
			EXPECT_EQ(FatalOf([&] { ReadMember(e, *where, "m"); }), "mが開けませんでした。");
			EXPECT_EQ(FatalOf([&] { OpenMember(*where, "m"); }), "mが開けませんでした。");
		}
	}
	// A compressed size that runs past the end of the file.
	std::string bytes = KroBytes({{"m", 2, "abc"}});
	// The entry still claims 3 packed bytes, but only 2 are left in the file.
	bytes.pop_back();
	WriteFile("arc.kro", bytes);
	std::optional<MemberLocation> where = Find("m");
	ASSERT_TRUE(where.has_value());
	EXPECT_EQ(FatalOf([&] { ReadMember(e, *where, "m"); }), "mが開けませんでした。");
}

// A member may end on the last byte of the file, not one byte later.
TEST(ArchiveFormat, MemberRangeEndsAtTheLastByteOfTheFile) {
	// The rule is leading + offset + length <= file size: 2 + 3 + 5 = 10 fits, 2 + 3 + 6 = 11 does
	// not. An empty member may sit right at the end. The last row adds up to 2^33 - 2, which needs
	// 64 bits.
	struct Row {
		uint64_t fileSize;
		uint32_t leading;
		uint64_t offset;
		uint32_t length;
		bool inside;
	} const rows[] = {
		{10, 0, 5, 5, true},  {10, 0, 5, 6, false}, {10, 2, 3, 5, true},  {10, 2, 3, 6, false},
		{10, 0, 10, 0, true}, {10, 0, 11, 0, false}, {10, 4, 7, 0, false}, {0, 0, 0, 1, false},
		{uint64_t{1} << 33, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, true},
	};
	for (const Row &r : rows)
		EXPECT_EQ(MemberInsideFile(r.fileSize, r.leading, r.offset, r.length), r.inside)
		    << r.fileSize << " " << r.leading << " " << r.offset << " " << r.length;
}

TEST_F(Archive, ShiftJisNamesWithABackslashSecondByte) {
	// 表 is 0x95 0x5C and ソ is 0x83 0x5C: the second byte is '\'. ア is 0x83
	// 0x41: its second byte is 'A' and is lowered with the rest of the name.
	WriteFile("arc.kro", KroBytes({{Sj("表\\ソ.txt"), 0, "hyou-so"}, {Sj("ア.txt"), 0, "a"}}));
	EXPECT_EQ(Read("表\\ソ.txt"), "hyou-so");
	EXPECT_EQ(Read("表/ソ.txt"), "hyou-so");
	// Kept: the scan lowers the request's second bytes but not the stored name's.
	EXPECT_EQ(Read("ア.txt"), "(not found)");
	// The index lowers stored names byte by byte as well, so 0x83 0x41 becomes 0x83 0x61 on both
	// sides.
	BuildIndex();
	EXPECT_EQ(Read("表/ソ.TXT"), "hyou-so");
	EXPECT_EQ(Read("ア.TXT"), "a");
	// The lowering of second bytes makes ア and ヂ (0x83 0x61) one name.
	EXPECT_EQ(Read("ヂ.txt"), "a");
}

TEST_F(Archive, KrodirDropsOneTrailingBackslashButNotASecondByte) {
	struct Case {
		const char *operand;
		const char *folder;
	};
	// 表 ends in the byte 0x5C. Dropping that as a separator would cut the character in half, so
	// the last byte has to be judged by character; only a real backslash goes, and only one.
	const Case cases[] = {
		{"\"data\\\"", "data"},
		{"\"data\\\\\"", "data\\"},
		{"\"data\"", "data"},
		{"\"表\"", "表"},
		{"\"表\\\"", "表"},
		{"\"da\" + \"ta\"", "data"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.operand);
		Run("krodir", c.operand);
		EXPECT_EQ(ToUtf8(e.archives.folder), c.folder);
	}
	WriteFile(ToUtf8(Sj("表")) + "/arc3.kro", "");
	Run("krodir", "\"表\"");
	// For the same reason a separator is still put after 表, although the folder's last byte
	// already looks like one.
	EXPECT_EQ(ToUtf8(ArchivePath(e.archives, 3)), "表\\arc3.kro");
}

TEST_F(Archive, TheIndexIsBuiltOnceAndLaterFoldersOnlyChangeThePath) {
	WriteFile("arc.kro", KroBytes({{"a", 0, "game folder"}}));
	WriteFile("data/arc.kro", KroBytes({{"a", 0, "data folder"}}));
	WriteFile("extra/arc.kro", KroBytes({{"b", 0, "b"}}));
	BuildIndex();
	WriteFile("arc1.kro", KroBytes({{"c", 0, "late"}}));
	Run("addkrodir", "\"extra\"");
	// This second call changes nothing: neither the late arc1.kro nor the added folder gets into
	// the index.
	BuildIndex();
	EXPECT_EQ(Read("c"), "(not found)");
	EXPECT_EQ(Read("b"), "(not found)");
	// A later krodir points archive 0 at another file with the same record.
	Run("krodir", "\"data\"");
	// The index holds the archive's number, not its path. The old record fits the other file
	// because both members are 11 bytes long at the same offset.
	EXPECT_EQ(Read("a"), "data folder");
}

TEST_F(Archive, EngineResetBuildsTheIndexOnlyInArchiveMode) {
	WriteFile("arc.kro", KroBytes({{"a", 0, "x"}}));
	e.script.text = std::string("*start\n") + '\0';
	BuildLabelIndex(e.script);
	EngineReset(e);
	EXPECT_FALSE(e.archives.indexBuilt);
	Run("kro");
	// Archive mode is on by now, so this reset builds the index that the first one left out.
	EngineReset(e);
	EXPECT_TRUE(e.archives.indexBuilt);
	EXPECT_EQ(Read("A"), "x");
}

TEST_F(Archive, LzssMembersAreDecodedIntoABufferOfTheUnpackedSize) {
	// Each literal is a 1 bit followed by the eight bits of the character; 01100001 is 'a'.
	std::vector<uint8_t> abc = test::Bits("1 01100001 1 01100010 1 01100011", true);
	std::string packed(abc.begin(), abc.end());
	WriteFile("arc.kro", KroBytes({{"exact", 2, packed, 3}, {"short", 2, packed, 5}, {"long", 2, packed, 2},
	                               {"huge", 2, packed, 0xFFFFFFF0}}));
	struct Case {
		const char *name;
		std::string bytes;
		size_t decoded;
	};
	const Case cases[] = {
		{"exact", "abc", 3},
		{"short", std::string("abc\0\0", 5), 3},  // zero-filled, the consumer told 3
		{"long", "ab", 2},                        // beyond the unpacked size: dropped
		{"huge", "abc", 3},                       // not a 4 GiB allocation
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::optional<MemberLocation> where = Find(c.name);
		ASSERT_TRUE(where.has_value());
		MemberData data = ReadMemberData(*where, c.name);
		// Only the first decodedLength bytes come from the packed data, so a consumer must stop
		// there rather than at the end of the buffer.
		EXPECT_EQ(std::string(data.bytes.begin(), data.bytes.begin() + data.decodedLength), std::string(c.bytes, 0, c.decoded));
		EXPECT_EQ(data.decodedLength, c.decoded);
		if (std::string(c.name) != "huge") {
			EXPECT_EQ(std::string(data.bytes.begin(), data.bytes.end()), c.bytes);
		}
		// The buffer is also limited by what the packed bytes can yield, so a huge unpacked size
		// in the entry can't force a huge allocation. That is why the buffer of "huge" is not
		// compared in full above.
		EXPECT_LE(data.bytes.size(), LzssOutputBound(packed.size()));
	}
}

TEST_F(Archive, PictureMembersBecomeBmpFilesAndStoredBmpsAreRefused) {
	// A 1 x 1 picture: blue 1, green 2, red 3. Each plane is only its start
	// value: after the first pixel the scan has passed the bottom row.
	std::vector<uint8_t> spb = test::Bits("0000000000000001 0000000000000001 00000001 00000010 00000011");
	// The 58 bytes are 54 of headers and one row of 3 bytes padded to 4. The four bytes of z.bmp
	// give one dimension as 0, so it can't be opened.
	WriteFile("arc.kro", KroBytes({{"p.bmp", 1, std::string(spb.begin(), spb.end()), 58},
	                               {"s.bmp", 0, "BM-stored"},
	                               {"z.bmp", 1, std::string("\x00\x00\x00\x01", 4)},
	                               {"l.bmp", 2, std::string(1, '\xA1') + std::string(1, '\x00'), 1}}));
	std::optional<MemberLocation> p = Find("p.bmp");
	ASSERT_TRUE(p.has_value());
	std::vector<uint8_t> bmp = LoadBmpMember(e, *p, "p.bmp");
	ASSERT_EQ(bmp.size(), 58u);
	EXPECT_EQ(bmp[0], 'B');
	EXPECT_EQ(bmp[54], 1);
	EXPECT_EQ(bmp[55], 2);
	EXPECT_EQ(bmp[56], 3);
	EXPECT_EQ(FatalOf([&] { LoadBmpMember(e, *Find("s.bmp"), "s.bmp"); }), "BMPが圧縮されていません");
	EXPECT_EQ(FatalOf([&] { LoadBmpMember(e, *Find("z.bmp"), "z.bmp"); }), "z.bmpが開けませんでした。");
	// An LZSS member passes without being checked as a picture: A1 00 is a 1 bit followed by
	// 01000010, the letter 'B'.
	EXPECT_EQ(LoadBmpMember(e, *Find("l.bmp"), "l.bmp"), std::vector<uint8_t>{'B'});
}

TEST_F(Archive, StreamsReadStoredMembersInPlace) {
	// The neighbours hold other letters, so a read that starts early or runs on would show in the
	// buffer.
	WriteFile("arc.kro", KroBytes({{"before", 0, "xxxx"}, {"s.ogg", 0, "0123456789"}, {"after", 0, "yyyy"}}, "J"));
	Run("kr2");
	MemberStream s = OpenMember(*Find("s.ogg"), "s.ogg");
	EXPECT_FALSE(s.inMemory);
	EXPECT_EQ(s.size, 10u);
	char buf[16] = {};
	EXPECT_EQ(s.Read(buf, 4), 4u);
	EXPECT_EQ(std::string(buf, 4), "0123");
	EXPECT_TRUE(s.Seek(8));
	EXPECT_EQ(s.Read(buf, 16), 2u);  // never past the member
	EXPECT_EQ(std::string(buf, 2), "89");
	EXPECT_EQ(s.Read(buf, 16), 0u);
	EXPECT_FALSE(s.Seek(11));
}

TEST_F(Archive, KroGetFileReportsTheOffsetWithoutLeadingBytes) {
	WriteFile("arc.kro", KroBytes({{"a", 0, "12"}, {"b", 2, "zz", 40}}, "JK"));
	Run("kr3");
	BuildIndex();
	char path[260] = "unchanged";
	int32_t offset = -1, size = -1;
	EXPECT_EQ(KROGetFile("B", path, &offset, &size), 1);
	// "b" starts after the header, two entries of 2 + 13 = 15 bytes and the 2 bytes of "12", at
	// 38. The two leading bytes are not included. The size given is the unpacked 40, not the 2
	// bytes stored.
	EXPECT_EQ(offset, 6 + 2 * 15 + 2);
	EXPECT_EQ(size, 40);
	EXPECT_EQ(std::string(path), "arc.kro");
	EXPECT_EQ(KROGetFile("missing", path, &offset, &size), 0);
}

TEST_F(Archive, TheFiftyFirstArcEntryIsFatal) {
	// Fifty entries are accepted and kept with their names lowered; the next one is fatal.
	for (int i = 0; i < 50; ++i) Run("arc", "\"p" + std::to_string(i) + ".lzh|AXLZH.DLL\"");
	EXPECT_EQ(e.archives.pluginArchives.back(), "p49.lzh|axlzh.dll");
	EXPECT_EQ(FatalOfStatement("arc", "\"more|x.dll\""), "SPI設定が多すぎます。");
}

TEST_F(Archive, ReadsWhatOurWriterMade) {
	// The archive tool's writer and encoders, read back by the engine.
	std::string text(2000, 'x');
	for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
	std::vector<uint8_t> plain(text.begin(), text.end());
	std::vector<uint8_t> bmp = MakeBmp24(3, 2);
	for (size_t i = kBmpHeadersSize; i < bmp.size(); ++i) bmp[i] = static_cast<uint8_t>(i * 37);
	// A row is 3 x 3 = 9 bytes padded to 12. The picture is compared byte for byte at the end, so
	// the padding must be zero, as the decoder writes it.
	for (size_t i = kBmpHeadersSize + 9; i < kBmpHeadersSize + 12; ++i) bmp[i] = 0;  // row padding
	for (size_t i = kBmpHeadersSize + 21; i < bmp.size(); ++i) bmp[i] = 0;
	std::optional<Bmp24View> v = ParseBmp24(bmp);
	ASSERT_TRUE(v.has_value());
	std::vector<uint8_t> lzss = EncodeLzss(plain), spb = EncodeSpb(v->width, v->height, v->topRow, v->rowStep);
	ArchiveWriter w;
	// The 3 is the number of leading bytes and has to match what kr2 and kr3 declare below, 1 + 2.
	// Names are fixed here, and Add then refers to them by position, before Finish completes the
	// file.
	ASSERT_TRUE(w.Begin("arc.kro", ArchiveFormat::Kro, 3, {Sj("文書\\a.txt"), "pic.bmp", "raw.bin"})) << w.error;
	ASSERT_TRUE(w.Add(0, kMethodLzss, lzss, static_cast<uint32_t>(plain.size())));
	ASSERT_TRUE(w.Add(1, kMethodSpb, spb, static_cast<uint32_t>(bmp.size())));
	ASSERT_TRUE(w.Add(2, kMethodStored, plain, static_cast<uint32_t>(plain.size())));
	ASSERT_TRUE(w.Finish()) << w.error;
	Run("kr2");
	Run("kr3");
	BuildIndex();
	EXPECT_EQ(Read("文書/A.TXT"), text);
	EXPECT_EQ(Read("raw.bin"), text);
	EXPECT_EQ(LoadBmpMember(e, *Find("PIC.BMP"), "PIC.BMP"), bmp);
}

TEST_F(Archive, SettingKeywordsBelongToTheDefineSection) {
	for (const char *k : {"kro", "kr2", "kr3", "krodir", "arc"}) {
		SCOPED_TRACE(k);
		// The second argument selects the define section; these keywords must be unknown outside
		// it, while addkrodir is known there.
		EXPECT_NE(FindKeyword(k, true), nullptr);
		EXPECT_EQ(FindKeyword(k, false), nullptr);
	}
	EXPECT_NE(FindKeyword("addkrodir", false), nullptr);
}

}  // namespace
}  // namespace velmarin
