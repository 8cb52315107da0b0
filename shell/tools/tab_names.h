// What a tab is called: on its label in the tab strip, in the window's title and in the status
// bar; and the question a save asks before it writes over the file of another tab.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TabName {
    std::wstring path;  // the file; a page's name ("Terminal", "Help", "Euler Result"); empty when new
    std::wstring title; // what the tab holds, when its file's name does not say it (a run's output)
    bool isVirtual = false;
    bool isModified = false;
    size_t number = 1; // the tab's place among the tabs, from 1: an untitled document's number
};

// The part after the last "\" or "/", or the whole path when it has neither.
std::wstring fileNamePart(const std::wstring &path);
// The name alone: the title; "Untitled N" or "Virtual" without a path; else the file's name.
std::wstring tabLabelName(const TabName &tab);
// The label: the name, and " *" while the document has unsaved changes.
std::wstring tabLabel(const TabName &tab);
// The document's name in the window's title and the status bar: as the label's, but
// "Untitled" and "Virtual Document" without a path.
std::wstring documentName(const TabName &tab);
// The window's title: "*" while modified, the document's name and " Kavlo".
std::wstring windowTitle(const TabName &tab);
// Asked before Save As writes to a file that another tab holds: names that tab, and says what
// it would lose.
std::wstring saveOverOpenTabQuestion(const std::wstring &path, const TabName &other);
// A document as a question about its unsaved changes names it: its file's whole path, else
// the tab's name ("Untitled 2", "fact.k output").
std::wstring documentPlace(const TabName &tab);
// A question about unsaved changes with the documents it asks about below it, one a line (the
// first few of a long list, and how many more).
std::wstring namingDocuments(const std::wstring &question, const std::vector<TabName> &documents);
