/*
 * Holds the global programme list as three parallel vectors indexed by row, each text an owned
 * buffer made by copyText. Every insert, remove and append changes all three together, so their
 * sizes stay equal and count() may read any one. Indexes are not checked here.
 */
#include "programmes/ProgrammeList.h"

#include <cwchar>

ProgrammeListType ProgrammeList;

ProgrammeListType::Text ProgrammeListType::copyText(const wchar_t *text) {
    // The trailing () zeroes the whole buffer, so a null text leaves an empty string.
    Text copy(new wchar_t[kListTextLimit + 1]());
    if (text != nullptr) {
        std::wcsncpy(copy.get(), text, kListTextLimit);
        // wcsncpy writes no terminator when the source has 20 or more characters, so one is set
        // here: a 25-character name keeps its first 20.
        copy[kListTextLimit] = L'\0';
    }
    return copy;
}

void ProgrammeListType::replaceFolderName(int k, const wchar_t *name) {
    folderNames_[k] = copyText(name);
}

void ProgrammeListType::replaceTitle(int k, const wchar_t *title) { titles_[k] = copyText(title); }

void ProgrammeListType::setSaved(int k, int flag) { savedFlags_[k] = flag != 0 ? 1 : 0; }

void ProgrammeListType::insertRow(int k) {
    folderNames_.insert(folderNames_.begin() + k, copyText(nullptr));
    titles_.insert(titles_.begin() + k, copyText(nullptr));
    savedFlags_.insert(savedFlags_.begin() + k, 0);
}

void ProgrammeListType::removeRow(int k) {
    folderNames_.erase(folderNames_.begin() + k);
    titles_.erase(titles_.begin() + k);
    savedFlags_.erase(savedFlags_.begin() + k);
}

void ProgrammeListType::appendRow(const wchar_t *folderName, const wchar_t *title, int saved) {
    folderNames_.push_back(copyText(folderName));
    titles_.push_back(copyText(title));
    savedFlags_.push_back(saved != 0 ? 1 : 0);
}

void ProgrammeListType::empty() {
    // Swapping with fresh vectors gives the storage back, which clear() alone would keep.
    std::vector<Text>().swap(folderNames_);
    std::vector<Text>().swap(titles_);
    std::vector<int>().swap(savedFlags_);
}
