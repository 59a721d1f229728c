#pragma once
// The companion program's window: the record view above the table view in
// a splitter, the menu, the tool bar and the status bar.
#include <QMainWindow>
#include <QPrinter>
#include <QStringList>

class CPavobaseDoc;
class CGridView;
class CRecView;
class CTableView;
class CProfileStore;
class QAction;
class QMenu;
class QSplitter;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // View modes.
    enum { kModeRecord = 0, kModeTable = 1, kModeBoth = 2 };

    CMainFrame(CPavobaseDoc* doc, CProfileStore* settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CPavobaseDoc* Document() const { return m_doc; }
    CRecView* RecordView() const { return m_recView; }
    CTableView* TableView() const { return m_tableView; }
    QSplitter* Splitter() const { return m_splitter; }
    QAction* Action(const QString& objectName) const;

    // The mode the row heights give.
    int ViewMode() const;
    void SetViewMode(int mode);
    void UpdateCommands();
    // The pane that Cut, Copy and Paste go to: the one holding the focus,
    // else the table.
    CGridView* ActiveView() const;

    // Opens a file as File Open does (after its dialog).
    bool OpenVodevise(const QString& path);
    const QStringList& RecentFiles() const { return m_recent; }
    void PrintGrid(CGridView* view, QPrinter& printer) const;

    int m_nViewMode = kModeBoth;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key = {});
    void BuildMenus();
    void OnOpen();
    void OnPrint(CGridView* view);
    void AddRecent(const QString& path);
    void FillRecentMenu();

    CPavobaseDoc* m_doc;
    CProfileStore* m_settings;
    QSplitter* m_splitter;
    CRecView* m_recView;
    CTableView* m_tableView;
    QMenu* m_recentMenu = nullptr;
    QStringList m_recent;
    QPrinter m_printer;
    int m_pendingMode = -1;
};
