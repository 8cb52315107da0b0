/*
 * Builds every text a tab is named by from one TabName. tabLabelName picks the bare name, and the
 * label, document name, window title, place and questions all build on it. A title wins over the
 * path everywhere, and a tab with neither is "Untitled N" or "Virtual".
 */
#include "tab_names.h"

namespace {

constexpr wchar_t kModifiedMark[] = L" *";
constexpr wchar_t kProduct[] = L" Kavlo";
// The documents a question lists by name; the others are counted.
constexpr size_t kListedDocuments = 10;

} // namespace

std::wstring fileNamePart(const std::wstring &path) {
    // Both separators count, so "C:\a/b.k" gives "b.k", and a path ending in a separator gives "".
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring tabLabelName(const TabName &tab) {
    if (!tab.title.empty()) return tab.title;
    // Only an untitled document shows its number; a virtual one has none.
    if (tab.path.empty()) return tab.isVirtual ? L"Virtual" : L"Untitled " + std::to_wstring(tab.number);
    return fileNamePart(tab.path);
}

std::wstring tabLabel(const TabName &tab) {
    return tab.isModified ? tabLabelName(tab) + kModifiedMark : tabLabelName(tab);
}

std::wstring documentName(const TabName &tab) {
    // This differs from the label's name only when there is neither a title nor a path: "Untitled"
    // without its number, and "Virtual Document" in full.
    if (tab.title.empty() && tab.path.empty()) return tab.isVirtual ? L"Virtual Document" : L"Untitled";
    return tabLabelName(tab);
}

std::wstring windowTitle(const TabName &tab) {
    // Here the mark goes before the name, as in "*fact.k Kavlo", while the label puts " *" after
    // it.
    return (tab.isModified ? L"*" : L"") + documentName(tab) + kProduct;
}

std::wstring saveOverOpenTabQuestion(const std::wstring &path, const TabName &other) {
    return L"The file\n" + path + L"\nis open in the tab \"" + tabLabelName(other) + L"\"" +
           (other.isModified ? L", which has unsaved changes" : L"") +
           L".\n\nSave this document there and close that tab?";
}

// The whole path is given only for a real file without a title. A virtual tab, a titled one or a
// new one falls back to its label's name.
std::wstring documentPlace(const TabName &tab) {
    // a title names what a file of no meaning to the user holds (a run's output)
    return tab.path.empty() || tab.isVirtual || !tab.title.empty() ? tabLabelName(tab) : tab.path;
}

std::wstring namingDocuments(const std::wstring &question, const std::vector<TabName> &documents) {
    std::wstring text = question + L"\n";
    // With 13 documents, the first 10 are listed and then "… and 3 more".
    for (size_t i = 0; i < documents.size() && i < kListedDocuments; ++i)
        text += L"\n" + documentPlace(documents[i]);
    if (documents.size() > kListedDocuments)
        text += L"\n\u2026 and " + std::to_wstring(documents.size() - kListedDocuments) + L" more";
    return text;
}
