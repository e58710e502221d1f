#pragma once
// The document of a page: the link between the page's views and its page
// file, the page's name with ".qte" in the page folder. The file holds the
// number of views (u16), the format version (u16, 4 when written), the
// layout record each view writes of itself, in the order of the document's
// views, and then the placement of a page child frame (44 bytes), which
// the frame writes and reads.
//
// A page is saved under the name of its registry entry when it closes and
// when the program ends with it open, unless the entry is marked not to be
// overwritten; the last open page cannot be closed. A file whose view
// count does not match the page fails to open without a word; one that
// cannot be read to its end is set aside as "<name>.bad" (logged), so it is
// gone from its place but not lost, and fails to open.

#include <vector>

#include "platform/afx/CDocument.h"
#include "platform/base/WinTypes.h"

class CView;
class PageFrame;
struct PageEntry;

class CKxDoc : public CDocument {
    DECLARE_DYNCREATE(CKxDoc)
public:
    // The format version every page file is written with.
    static constexpr WORD kPageFormatVersion = 4;
    // Modes of SavePage (compared in their low 16 bits): save unless the
    // entry is marked not to be overwritten; save whatever the mark; save
    // as the first, then close the page.
    static constexpr int kSaveOverwritable = 1;
    static constexpr int kSaveAlways = 2;
    static constexpr int kSaveAndClose = 4;

    CKxDoc();
    ~CKxDoc() override;

    // PageFormatVersion: the version of the page file being written (4) or
    // read (the file's), which the page views consult while they load.
    static WORD GetPageFormatVersion();
    static void SetPageFormatVersion(WORD version);

    // Writes or reads the page file. Reading gives each view its initial
    // update before it reads its record, and the frame builds its list of
    // views again after each one.
    void Serialize(CArchive& ar) override;
    // Keeps the title; the document never changes its frame's caption.
    void SetTitle(LPCTSTR lpszTitle) override;
    // Reads the page file with the page not idle meanwhile, then has the
    // last page frame made run its after-load and follow its page kind;
    // LoadOk, or 0 when the file cannot be opened or read. Failures are
    // not reported.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Unless the program is closing, only while a page frame is active and
    // the page may close (the last open page stays): the page is saved
    // under its entry (see SavePage) and its frames go. A document without
    // views always goes.
    void OnCloseDocument() override;
    // Logs the failure; loads are never reported to the user, failed saves
    // are except while the program ends.
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

    // Saves the document to the entry's page file as the mode says; 1 on
    // success (always 1 for kSaveAndClose), 0 for a failed save, no entry
    // or another mode.
    int SavePage(const PageEntry* entry, int mode);
    // 0 once a page file did not match the page or could not be read.
    int LoadOk() const { return m_nLoadOk; }

    // While one lives, a page file is written at most once: the saves that
    // closing a page repeats right after it was saved write nothing again.
    class SaveOnceScope {
    public:
        SaveOnceScope();
        ~SaveOnceScope();
        SaveOnceScope(const SaveOnceScope&) = delete;
        SaveOnceScope& operator=(const SaveOnceScope&) = delete;
    };

protected:
    // 57602: closes the page when SaveModified allows it.
    void OnFileClose();
    // 57603 and 57604: the framework's save, then "System" / "LastOpenDoc"
    // names the document's file.
    void OnFileSave();
    void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CView*> Views() const;
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    // Reads the file into the views; false when it cannot be opened or read.
    bool ReadPageFile(LPCTSTR path);
    int SaveTo(const PageEntry& entry);
    // A page closing: its entry written to the registry and the page saved.
    void SaveOnClose(PageFrame& page);
    // The program ends: an open page on this thread is saved as on close.
    void SaveAtExit();
    void RememberLastDocument();

    int m_nLoadOk = 1;
    int m_nFlushHook = 0;
    bool m_bEnding = false;
};
