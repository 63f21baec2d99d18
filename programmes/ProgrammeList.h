// The programme list in memory: for every programme the name of its folder below the base folder,
// its title and whether that folder exists. Rows stand in the order of plist.txt and of the list
// window. The list and every access to it belong to the UI thread.
#pragma once

#include <memory>
#include <vector>

// Folder names and titles hold at most this many characters.
inline constexpr int kListTextLimit = 20;

class ProgrammeListType {
public:
    int count() const { return static_cast<int>(savedFlags_.size()); }
    // Row k, 0 <= k < count(). The strings stay valid until the row is replaced or removed.
    const wchar_t *folderName(int k) const { return folderNames_[k].get(); }
    const wchar_t *title(int k) const { return titles_[k].get(); }
    int saved(int k) const { return savedFlags_[k]; }

    // The list keeps its own copy of at most kListTextLimit characters; the old string goes.
    void replaceFolderName(int k, const wchar_t *name);
    void replaceTitle(int k, const wchar_t *title);
    void setSaved(int k, int flag);
    // An empty row (empty folder name and title, not saved) at index k; rows from k move down.
    void insertRow(int k);
    // Rows after k move up.
    void removeRow(int k);
    void appendRow(const wchar_t *folderName, const wchar_t *title, int saved);
    // Releases every row and the storage of the arrays.
    void empty();

private:
    using Text = std::unique_ptr<wchar_t[]>;
    static Text copyText(const wchar_t *text);

    std::vector<Text> folderNames_;
    std::vector<Text> titles_;
    std::vector<int> savedFlags_;
};

extern ProgrammeListType ProgrammeList;
