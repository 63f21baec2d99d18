// The notice line's words for what the program is doing and for what went wrong.
#include <gtest/gtest.h>

#include "ui/MainPainting.h"
#include "ui/Notice.h"

namespace {

// what labels a case in the failure output.
struct NoticeCase {
    const char *what;
    NoticeFacts facts;
    const wchar_t *expected;
};

// The elapsed time shows as hours, minutes and seconds: 65000 ms gives 00:01:05 and 3723000 ms
// gives 01:02:03. Zero files with -1 as the last number gives the "no file yet" wording.
NoticeFacts recording(DWORD ms, int files, int last) {
    NoticeFacts facts;
    facts.run = RunKind::recording;
    facts.elapsedMs = ms;
    facts.filesWritten = files;
    facts.lastFileNumber = last;
    return facts;
}

// Only the file name of readingPath is shown, for example b.wav. An empty path drops the name,
// which is the case between files.
NoticeFacts converting(int k, int n, const wchar_t *path, int files) {
    NoticeFacts facts;
    facts.run = RunKind::converting;
    facts.fileInBatch = k;
    facts.filesInBatch = n;
    facts.readingPath = path;
    facts.filesWritten = files;
    return facts;
}

// Only the last part of the folder, "news", appears in the line.
NoticeFacts finished(int files, const wchar_t *folder) {
    NoticeFacts facts;
    facts.runEnded = true;
    facts.filesWritten = files;
    facts.programmeFolder = folder;
    return facts;
}

// Built on a finished run with 2 files, so the line gives that count before the refused name and
// its reason.
NoticeFacts refused(const wchar_t *path, WavRefusal refusal) {
    NoticeFacts facts = finished(2, L"/base/news");
    facts.refusedPath = path;
    facts.refusal = refusal;
    return facts;
}

// Starts from recording facts and then swaps the run kind, so the expected wording is the same for
// recording, converting or none. ERROR_GEN_FAILURE has no reason of its own and gets a generic
// one.
NoticeFacts failed(RunKind run, const wchar_t *path, DWORD error) {
    NoticeFacts facts = recording(5000, 3, 2);
    facts.run = run;
    facts.failures = {WriteFailure{path, L"cannot be created", error}};
    return facts;
}

TEST(Notice, TellsWhatIsGoingOnAndWhatWentWrong) {
    const NoticeCase cases[] = {
        {"nothing yet", NoticeFacts{}, L""},
        {"recording, no file yet", recording(65000, 0, -1),
         L"録音中 00:01:05  最初のファイルはまだです"},
        {"recording", recording(3723000, 4, 3), L"録音中 01:02:03  最後に書いたファイル: 3.ogg"},
        {"converting", converting(2, 5, L"/home/u/sound/b.wav", 7),
         L"変換中 2/5: b.wav  書き出し 7 個"},
        {"converting between files", converting(0, 3, L"", 0), L"変換中 0/3  書き出し 0 個"},
        {"finished", finished(12, L"/base/news"), L"12 個のファイルを news に書き出しました"},
        {"refused rate", refused(L"/x/loud.wav", WavRefusal::badRate),
         L"書き出し 2 個。変換できません: loud.wav (8k/16k/32kHz以外です)"},
        {"refused bits", refused(L"/x/a.wav", WavRefusal::badBits),
         L"書き出し 2 個。変換できません: a.wav (16ビットではありません)"},
        {"refused, not a wav", refused(L"/x/notes.txt", WavRefusal::notWav),
         L"書き出し 2 個。変換できません: notes.txt (WAVファイルではありません)"},
        {"disk full while recording", failed(RunKind::recording, L"/b/p/3.ogg", ERROR_DISK_FULL),
         L"書き込めませんでした: 3.ogg (ディスクがいっぱいです)"},
        {"index denied after a run", failed(RunKind::none, L"/b/p/index.txt", ERROR_ACCESS_DENIED),
         L"書き込めませんでした: index.txt (書き込みが許可されていません)"},
        {"unknown error", failed(RunKind::converting, L"/b/p/0.ogg", ERROR_GEN_FAILURE),
         L"書き込めませんでした: 0.ogg (書き込みに失敗しました)"},
    };
    for (const NoticeCase &c : cases) {
        EXPECT_EQ(composeNotice(c.facts), c.expected) << c.what;
    }
}

TEST(Notice, LongNamesAreShortenedAndTheLineNeverExceedsItsRoom) {
    std::wstring longName(200, L'x');
    std::wstring path = L"/base/" + longName + L"-end.wav";
    // The 200-character name makes the line too long, so the name is shortened, yet the line stays
    // within kNoticeLength and keeps the tail.
    std::wstring notice = composeNotice(converting(1, 1, path.c_str(), 0));
    EXPECT_LE(notice.size(), static_cast<size_t>(kNoticeLength));
    // The end of the name tells files apart, so it is kept.
    EXPECT_NE(notice.find(L"-end.wav"), std::wstring::npos) << notice.size();

    std::wstring folder = L"/base/" + std::wstring(100, L'が');
    notice = composeNotice(failed(RunKind::none, folder.c_str(), ERROR_PATH_NOT_FOUND));
    EXPECT_LE(notice.size(), static_cast<size_t>(kNoticeLength));
    // The parenthesised reason is 14 characters long, so finding it at size - 14 proves the long
    // folder was cut and the reason still ends the line.
    EXPECT_EQ(notice.rfind(L"(フォルダが見つかりません)"), notice.size() - 14);
}

// A recording goes on past lost files; the line names every one that fits, newest kept, with the
// reason of the last.
TEST(Notice, NamesEveryLostFileThatFits) {
    NoticeFacts facts = recording(9000, 5, 6);
    // Four failures in total: index.txt fails twice and is named once, at its latest place after
    // 4.ogg. The count covers all four, and the reason comes from the last failure, whose error is
    // disk full.
    for (const wchar_t *path : {L"/b/p/2.ogg", L"/b/p/index.txt", L"/b/p/4.ogg"}) {
        facts.failures.push_back(WriteFailure{path, L"could not be written whole", 0});
    }
    facts.failures.push_back(WriteFailure{L"/b/p/index.txt", L"cannot be created", 0});
    facts.failures.back().error = ERROR_DISK_FULL;
    EXPECT_EQ(composeNotice(facts),
              L"書き込めませんでした 4 件: 2.ogg 4.ogg index.txt (ディスクがいっぱいです)");

    facts.failures.clear();
    // Forty names, 100.ogg to 139.ogg, cannot fit. The oldest give way to an ellipsis after the
    // count, and the newest, 138 and 139, stay just before the reason.
    for (int i = 0; i < 40; ++i) {
        std::wstring path = L"/b/p/" + std::to_wstring(100 + i) + L".ogg";
        facts.failures.push_back(WriteFailure{path, L"cannot be created", ERROR_DISK_FULL});
    }
    std::wstring notice = composeNotice(facts);
    EXPECT_LE(notice.size(), static_cast<size_t>(kNoticeLength));
    EXPECT_EQ(notice.find(L"書き込めませんでした 40 件: … "), 0u) << notice.size();
    EXPECT_NE(notice.find(L"138.ogg 139.ogg (ディスクがいっぱいです)"), std::wstring::npos);
}

} // namespace
