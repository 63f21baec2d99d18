// COM's initialisation count, task memory and the folder browser's item lists.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/dialogs/ShellItems.h"

namespace {

// Owns one item list and frees it with CoTaskMemFree when the test leaves scope, so a failed
// ASSERT that returns early still releases the task memory.
struct ItemList {
    PIDLIST_ABSOLUTE item;
    ~ItemList() { CoTaskMemFree(item); }
};

} // namespace

// The first CoInitialize on a thread gives S_OK and later ones S_FALSE. Each thread keeps its own
// count, so the second thread starts at S_OK. Once every call has been matched by CoUninitialize,
// the next call is S_OK again. A non-null reserved argument makes the call fail.
TEST(ShellItems, CoInitializeCountsPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    HRESULT elsewhere = E_INVALIDARG;
    std::thread([&] {
        elsewhere = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(elsewhere, S_OK) << "another thread counts for itself";
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK) << "every call was matched";
    CoUninitialize();
    int reserved = 0;
    EXPECT_TRUE(FAILED(CoInitialize(&reserved)));
}

TEST(ShellItems, AnItemListHandsBackItsPathWhenItFits) {
    wchar_t path[MAX_PATH];
    ItemList folder{platform::makeItemList(L"/tmp/番組")};
    ASSERT_NE(folder.item, nullptr);
    EXPECT_TRUE(SHGetPathFromIDListW(folder.item, path));
    EXPECT_STREQ(path, L"/tmp/番組");

    // MAX_PATH - 1 characters plus the terminator exactly fill the MAX_PATH buffer, so this is the
    // longest path that can come back.
    std::wstring longest(MAX_PATH - 1, L'a');
    longest[0] = L'/';
    ItemList fits{platform::makeItemList(longest)};
    EXPECT_TRUE(SHGetPathFromIDListW(fits.item, path));
    EXPECT_EQ(std::wstring(path), longest);

    // One character more still makes a list, but reading its path fails.
    ItemList tooLong{platform::makeItemList(longest + L"a")};
    ASSERT_NE(tooLong.item, nullptr);
    EXPECT_FALSE(SHGetPathFromIDListW(tooLong.item, path));
    EXPECT_STREQ(path, L"") << "nothing but an empty text is left";
}

TEST(ShellItems, ForeignOrMissingItemListsHaveNoPath) {
    wchar_t path[MAX_PATH] = L"before";
    // The buffer starts as "before", so this shows that a null list fails and also clears the
    // buffer.
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
    EXPECT_STREQ(path, L"");
    // A list of one item with bytes the browser did not write.
    const BYTE foreign[] = {8, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(foreign), path));
    // An empty path makes no list, and browsing with no BROWSEINFO returns no list.
    EXPECT_EQ(platform::makeItemList(L""), nullptr);
    EXPECT_EQ(SHBrowseForFolderW(nullptr), nullptr);
}
