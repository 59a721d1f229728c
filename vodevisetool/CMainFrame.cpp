/*
 * Builds the main window and turns menu, tool bar and recent-file choices into calls on the
 * document or on one of the two grid views. The frame holds no record data: navigation and
 * deletion go to the document as hints, and the document's signals come back to refresh the title,
 * the recent list and the state of the commands. Cut, Copy and Paste go to the view that
 * ActiveView picks at that moment. The view mode lives in the splitter's pane heights, so it is
 * read back from them and m_nViewMode is just the last reading.
 */
#include "vodevisetool/CMainFrame.h"

#include "platform/win/CProfileStore.h"
#include "vodevisetool/CGridView.h"
#include "vodevisetool/CPavobaseDoc.h"
#include "vodevisetool/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

// Both the longest recent list and the number of stored entries, File1 to File4.
constexpr int kMfRecentCount = 4;
const char* const kMfRecentSection = "Recent File List";

} // namespace

// The order of steps matters: the recent list must be read before BuildMenus, which ends by
// filling its submenu, and the views and actions must exist before SetViewMode, which resizes the
// panes and then updates the commands. Both pointers are kept without taking ownership. The
// document is used without a null check, while settings may be null, in which case the recent list
// lasts only as long as the window.
CMainFrame::CMainFrame(CPavobaseDoc* doc, CProfileStore* settings, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_settings(settings)
{
    setObjectName("pavobaseFrame");
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(true);
    m_recView = new CRecView(doc, m_splitter);
    m_tableView = new CTableView(doc, m_splitter);
    m_splitter->addWidget(m_recView);
    m_splitter->addWidget(m_tableView);
    setCentralWidget(m_splitter);
    m_recView->OnInitialUpdate();
    m_tableView->OnInitialUpdate();
    // Zero minimum heights, together with the collapsible children, let SetViewMode give a pane no
    // height at all.
    m_recView->setMinimumHeight(0);
    m_tableView->setMinimumHeight(0);
    statusBar()->showMessage("Ready");
    // Empty entries are skipped, so gaps close up: File1 and File3 alone give a list of two.
    if (m_settings)
        for (int i = 1; i <= kMfRecentCount; ++i) {
            const CString file = m_settings->GetProfileString(kMfRecentSection, CString("File") + CString(std::to_string(i).c_str()), "");
            if (!file.IsEmpty())
                m_recent << file.ToQString();
        }
    BuildMenus();
    // Without a vodevise the record row fills the window.
    SetViewMode(kModeRecord);
    // The lambdas name this frame as their context object, so the disconnect by receiver in the
    // destructor reaches them too.
    connect(doc, &CPavobaseDoc::titleChanged, this, [this] {
        const QString title = m_doc->Title();
        setWindowTitle(title.isEmpty() ? QString("Pavonel Data Manager") : title);
        UpdateCommands();
    });
    // Arrives for newly created files as well as opened ones, since the document emits it in both
    // cases.
    connect(doc, &CPavobaseDoc::vodeviseOpened, this, [this](const QString& path) {
        AddRecent(path);
        SetViewMode(kModeBoth);
        UpdateCommands();
    });
    connect(doc, &CPavobaseDoc::changed, this, &CMainFrame::UpdateCommands);
    // The clipboard commands depend on which pane holds the focus, so they are recomputed whenever
    // it moves.
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommands);
    setWindowTitle("Pavonel Data Manager");
    resize(700, 560);
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    // ~QWidget closes the window after this frame's members are gone: the
    // focus moves and an open cell editor ends, which the frame must no
    // longer hear.
    disconnect(qApp, nullptr, this, nullptr);
    // This call uses m_doc, so the document has to outlive the frame.
    disconnect(m_doc, nullptr, this, nullptr);
}

// The frame is the action's parent whichever menu shows it, which is what lets Action find it by
// name. Without a menu the action is added to the frame itself.
QAction* CMainFrame::AddAction(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (menu)
        menu->addAction(action);
    else
        addAction(action);
    return action;
}

// Searches the children recursively, so it also finds the tool bar's own toggle action once that
// is named. An unknown name gives null, and most callers use the result directly: renaming an
// action means changing the lookups in BuildMenus and UpdateCommands too.
QAction* CMainFrame::Action(const QString& objectName) const { return findChild<QAction*>(objectName); }

// Menu and tool bar share the same action objects, so one setEnabled, icon or shortcut serves
// both. The connections come last because some of them look their action up by name.
void CMainFrame::BuildMenus()
{
    QStyle* st = style();
    QMenu* file = menuBar()->addMenu("&File");
    QAction* newFile = AddAction(file, "fileNew", "&New", QKeySequence("Ctrl+N"));
    QAction* open = AddAction(file, "fileOpen", "&Open...", QKeySequence("Ctrl+O"));
    AddAction(file, "fileImport", "&Import into new vodevise...");
    file->addSeparator();
    AddAction(file, "filePrintRecord", "&Print Record...", QKeySequence("Ctrl+P"));
    AddAction(file, "filePrintTable", "Print &Table...", QKeySequence("Ctrl+Q"));
    AddAction(file, "filePrintSetup", "P&rint Setup...");
    file->addSeparator();
    m_recentMenu = file->addMenu("Recent File");
    file->addSeparator();
    AddAction(file, "fileExit", "E&xit");

    QMenu* edit = menuBar()->addMenu("&Edit");
    QAction* cut = AddAction(edit, "editCut", "Cu&t", QKeySequence("Ctrl+X"));
    QAction* copy = AddAction(edit, "editCopy", "&Copy", QKeySequence("Ctrl+C"));
    QAction* paste = AddAction(edit, "editPaste", "&Paste", QKeySequence("Ctrl+V"));
    // setShortcuts replaces the key given to AddAction, so the Ctrl key has to be listed again
    // beside the second one.
    cut->setShortcuts({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")});
    copy->setShortcuts({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")});
    paste->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
    edit->addSeparator();
    QMenu* navigate = edit->addMenu("Navigate");
    QAction* first = AddAction(navigate, "recordFirst", "&First Record");
    QAction* previous = AddAction(navigate, "recordPrevious", "&Previous Record");
    QAction* next = AddAction(navigate, "recordNext", "&Next Record");
    QAction* last = AddAction(navigate, "recordLast", "&Last Record");
    edit->addSeparator();
    QAction* newRecord = AddAction(edit, "recordNew", "New Record");
    QAction* deleteRecord = AddAction(edit, "recordDelete", "Delete Record");
    // Qt reports the minus key of the number pad with KeypadModifier, so it needs a sequence of
    // its own.
    deleteRecord->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)),
                                QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
    QAction* otherTable = AddAction(nullptr, "otherTable", "Other table");
    edit->addAction(otherTable);

    QMenu* view = menuBar()->addMenu("&View");
    QToolBar* bar = addToolBar("Toolbar");
    bar->setObjectName("toolbar128");
    bar->setMovable(false);
    QAction* showBar = bar->toggleViewAction();
    showBar->setText("&Toolbar");
    showBar->setObjectName("viewToolbar");
    view->addAction(showBar);
    QAction* showStatus = AddAction(view, "viewStatusBar", "&Status Bar");
    showStatus->setCheckable(true);
    showStatus->setChecked(true);
    connect(showStatus, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    view->addSeparator();
    QAction* table = AddAction(view, "viewTable", "Ta&ble");
    QAction* record = AddAction(view, "viewRecord", "&Record");
    QAction* both = AddAction(view, "viewBoth", "T&able and Record");
    for (QAction* a : {table, record, both})
        a->setCheckable(true);

    QMenu* help = menuBar()->addMenu("&Help");
    QAction* index = AddAction(help, "helpIndex", "&Index");
    index->setEnabled(false); // no help content exists
    help->addSeparator();
    QAction* about = AddAction(help, "helpAbout", "&About Pavonel Data Manager...");

    newFile->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    open->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    otherTable->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    first->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
    previous->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
    next->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
    last->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
    newRecord->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    deleteRecord->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    bar->addAction(newFile);
    bar->addAction(open);
    bar->addAction(otherTable);
    bar->addSeparator();
    bar->addAction(cut);
    bar->addAction(copy);
    bar->addAction(paste);
    bar->addSeparator();
    bar->addAction(first);
    bar->addAction(previous);
    bar->addAction(next);
    bar->addAction(last);
    bar->addSeparator();
    bar->addAction(newRecord);
    bar->addAction(deleteRecord);

    connect(newFile, &QAction::triggered, m_doc, &CPavobaseDoc::CreateVodevise);
    connect(open, &QAction::triggered, this, &CMainFrame::OnOpen);
    connect(Action("fileImport"), &QAction::triggered, m_doc, &CPavobaseDoc::OnImport);
    connect(Action("filePrintRecord"), &QAction::triggered, this, [this] { OnPrint(m_recView); });
    connect(Action("filePrintTable"), &QAction::triggered, this, [this] { OnPrint(m_tableView); });
    connect(Action("filePrintSetup"), &QAction::triggered, this, [this] {
        QPageSetupDialog dialog(&m_printer, this);
        dialog.exec();
    });
    connect(Action("fileExit"), &QAction::triggered, this, &QWidget::close);
    // The view is looked up when the command fires, not when the menu is built, so the focus at
    // that moment decides.
    connect(cut, &QAction::triggered, this, [this] { ActiveView()->OnEditCut(); });
    connect(copy, &QAction::triggered, this, [this] { ActiveView()->OnEditCopy(); });
    connect(paste, &QAction::triggered, this, [this] { ActiveView()->OnEditPaste(); });
    // A null sender means the document skips no view when it passes the change on, so both grids
    // follow.
    connect(first, &QAction::triggered, this, [this] { m_doc->ApplyHint(nullptr, kHintFirst); });
    connect(previous, &QAction::triggered, this, [this] { m_doc->ApplyHint(nullptr, kHintPrevious); });
    connect(next, &QAction::triggered, this, [this] { m_doc->ApplyHint(nullptr, kHintNext); });
    connect(last, &QAction::triggered, this, [this] { m_doc->ApplyHint(nullptr, kHintLast); });
    connect(newRecord, &QAction::triggered, m_doc, &CPavobaseDoc::OnNewRecord);
    connect(deleteRecord, &QAction::triggered, this, [this] { m_doc->ApplyHint(nullptr, kHintDeleteRecord); });
    connect(otherTable, &QAction::triggered, m_doc, &CPavobaseDoc::OnOtherTable);
    connect(record, &QAction::triggered, this, [this] { SetViewMode(kModeRecord); });
    connect(table, &QAction::triggered, this, [this] { SetViewMode(kModeTable); });
    connect(both, &QAction::triggered, this, [this] { SetViewMode(kModeBoth); });
    connect(about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
    // The frame is not connected to splitter moves or cell selection, so the states are refreshed
    // just before these menus open.
    connect(edit, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    FillRecentMenu();
}

// A pane counts as shown when its height is not zero: {300, 0} gives kModeRecord, {0, 300}
// kModeTable and {150, 150} kModeBoth. Two zero heights also give kModeTable.
int CMainFrame::ViewMode() const
{
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() < 2)
        return m_nViewMode;
    if (sizes[0] != 0)
        return sizes[1] != 0 ? kModeBoth : kModeRecord;
    return kModeTable;
}

void CMainFrame::SetViewMode(int mode)
{
    // At least 2, so that kModeBoth gives both panes a height above zero and ViewMode can
    // recognise it. A height of 301 splits into 150 and 151, so no pixel is lost.
    const int height = std::max(m_splitter->height(), 2);
    if (mode == kModeRecord)
        m_splitter->setSizes({height, 0});
    else if (mode == kModeTable)
        m_splitter->setSizes({0, height});
    else
        m_splitter->setSizes({height / 2, height - height / 2});
    // UpdateCommands below replaces this with the mode the splitter reports.
    m_nViewMode = mode;
    // The splitter has its real height only once the window is laid out.
    m_pendingMode = isVisible() ? -1 : mode;
    UpdateCommands();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // -1 means nothing is pending; kModeRecord is 0, hence the test for >= 0. The mode is applied
    // again because the sizes set earlier came from a provisional height.
    if (m_pendingMode >= 0) {
        const int mode = m_pendingMode;
        SetViewMode(mode);
        m_pendingMode = mode; // until the window is shown
        if (isVisible())
            m_pendingMode = -1;
    }
}

// Walks up from the focused widget, so an open cell editor inside a grid counts as its view. With
// the focus elsewhere the record view is taken if it alone is shown, otherwise the table view.
CGridView* CMainFrame::ActiveView() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == m_recView)
            return m_recView;
        if (w == m_tableView)
            return m_tableView;
    }
    return ViewMode() == kModeRecord ? static_cast<CGridView*>(m_recView) : m_tableView;
}

// Recomputes the states from the document, the splitter and the active grid instead of tracking
// changes, so callers need not say what has changed.
void CMainFrame::UpdateCommands()
{
    // Until BuildMenus has created the actions, the lookups below would give null.
    if (!Action("recordFirst"))
        return;
    const bool open = m_doc->HasVodevise();
    const bool writable = open && !m_doc->IsReadOnly();
    const int index = m_doc->m_nRecordIndex, count = m_doc->m_nRecordCount;
    Action("recordFirst")->setEnabled(open && index > 0);
    Action("recordPrevious")->setEnabled(open && index > 0);
    // With 5 records Next and Last go off at index 4. An empty table has count 0, so the limit is
    // -1 and index 0 leaves them off too.
    Action("recordNext")->setEnabled(open && index < count - 1);
    Action("recordLast")->setEnabled(open && index < count - 1);
    Action("recordNew")->setEnabled(writable);
    // Stays enabled for a single record; the document refuses that deletion with a message.
    Action("recordDelete")->setEnabled(writable);
    Action("otherTable")->setEnabled(open && m_doc->m_nTableCount > 1);
    // Import copies the open file into a new vodevise, and is offered just for files that are
    // read-only.
    Action("fileImport")->setEnabled(open && m_doc->IsReadOnly());
    // Read back from the splitter, because the user may have dragged a pane shut.
    m_nViewMode = ViewMode();
    // The order must match the values of kModeRecord, kModeTable and kModeBoth, as m is compared
    // with the mode. Setting the marks here also restores the one that a click on the current mode
    // has just cleared.
    const char* modes[] = {"viewRecord", "viewTable", "viewBoth"};
    for (int m = 0; m < 3; ++m) {
        Action(modes[m])->setEnabled(open);
        Action(modes[m])->setChecked(m == m_nViewMode);
    }
    CGridView* active = ActiveView();
    Action("editCut")->setEnabled(active->CanCut());
    Action("editCopy")->setEnabled(active->CanCopy());
    Action("editPaste")->setEnabled(active->CanPaste());
}

// A failed open or a cancelled table choice leaves the view mode alone. On success the document
// has already emitted vodeviseOpened, so the path is in the recent list before this returns.
bool CMainFrame::OpenVodevise(const QString& path)
{
    if (!m_doc->OnOpenDocument(path))
        return false;
    SetViewMode(kModeBoth);
    return true;
}

void CMainFrame::OnOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        this, "Open", PavobaseDataPath(),
        "Pavonel vodevise (*.sqlite);;Microsoft Access Pavobase (*.mdb *.accdb);;All files (*)");
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty())
        OpenVodevise(path);
}

void CMainFrame::PrintGrid(CGridView* view, QPrinter& printer) const
{
    view->Print(printer, m_doc->Title());
}

// m_printer is shared with the page setup dialog, so settings made there carry over to both print
// commands.
void CMainFrame::OnPrint(CGridView* view)
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintGrid(view, m_printer);
}

// Moves the path to the front and removes any earlier entry for it, so the list holds no
// duplicates. From A, B, C, D, opening C gives C, A, B, D, and opening E gives E, A, B, C. Paths
// are compared as exact strings.
void CMainFrame::AddRecent(const QString& path)
{
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > kMfRecentCount)
        m_recent.removeLast();
    if (m_settings) {
        const CProfileStore::Batch batch(*m_settings);
        // All four entries are rewritten, since moving one to the front shifts others; those past
        // the end of the list get null.
        for (int i = 0; i < kMfRecentCount; ++i) {
            const CString entry = CString("File") + CString(std::to_string(i + 1).c_str());
            if (i < m_recent.size())
                m_settings->WriteProfileString(kMfRecentSection, entry, CString::FromQString(m_recent[i]));
            else
                m_settings->WriteProfileString(kMfRecentSection, entry, nullptr);
        }
    }
    FillRecentMenu();
}

// Must run after every change to m_recent. The entries are numbered from 1, and the digit is the
// access key.
void CMainFrame::FillRecentMenu()
{
    m_recentMenu->clear();
    m_recentMenu->setEnabled(!m_recent.isEmpty());
    for (int i = 0; i < m_recent.size(); ++i) {
        // The lambda below keeps its own copy, because opening the file rearranges m_recent.
        const QString path = m_recent[i];
        QAction* a = m_recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(path));
        connect(a, &QAction::triggered, this, [this, path] { OpenVodevise(path); });
    }
}
