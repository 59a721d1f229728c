#pragma once
// The two views of the companion program, each one grid: the record view
// (the current record's fields as name and value) and the table view (one row
// per record). Fixed rows and columns are ordinary cells of the grid, so grid
// coordinates are the same as the views' own: the table's "N°" is (0, 0).
#include <QTableWidget>
#include <QWidget>

#include <functional>

class CPavobaseDoc;
struct CFieldHint;
class QPrinter;

class CGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }
    void SetFixedRowCount(int n) { m_fixedRows = n; }
    void SetFixedColumnCount(int n) { m_fixedColumns = n; }
    void SetFixedBkColor(const QColor& c) { m_fixedBk = c; }
    // Marks the fixed cells read-only with their background; every other
    // cell editable unless the whole grid is read-only.
    void ApplyCellStates();
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }

    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    void SetFocusCellSilently(int row, int column);
    // Opens the in-place editor on a cell, its whole text selected.
    void EditCell(int row, int column);

    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste() const;
    void Copy();
    void Cut();
    // Pastes text at the focus cell (the top-left editable cell without one).
    void PasteText(const QString& text);
    void Paste();

    // Called on Enter or Tab in the last cell, before the grid moves on.
    std::function<void()> onLastCellEnter;
    bool IsSilent() const { return m_silent; }

signals:
    void endEdit(int row, int column);
    void focusCell(int row, int column);
    void fixedColumnClick(int row);
    // A cell whose text was changed by a paste, a cut or the Delete key.
    void cellWritten(int row, int column);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsLastCell(int row, int column) const;
    void MoveOn(int row, int column);
    bool IsEditable(int row, int column) const;

    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    QColor m_fixedBk;
    bool m_readOnly = false;
    bool m_silent = false;
};

class CGridView : public QWidget {
    Q_OBJECT
public:
    CGridView(CPavobaseDoc* doc, QWidget* parent = nullptr);
    ~CGridView() override;

    CGridCtrl* Grid() const { return m_pGrid; }
    CPavobaseDoc* Document() const { return m_doc; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CGridView* sender, int hint, const CFieldHint* object);
    virtual void OnLastCellEnter() {}
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    bool CanCut() const { return m_pGrid && m_pGrid->CanCut(); }
    bool CanCopy() const { return m_pGrid && m_pGrid->CanCopy(); }
    bool CanPaste() const { return m_pGrid && m_pGrid->CanPaste(); }

    // Prints the grid's cells as a table, under a heading.
    void Print(QPrinter& printer, const QString& heading) const;

protected:
    void CreateGrid(const char* objectName);
    // A cell changed by a paste, cut or Delete goes to the vodevise.
    virtual void OnCellWritten(int row, int column) = 0;

    CPavobaseDoc* m_doc;
    CGridCtrl* m_pGrid = nullptr;
};

class CRecView : public CGridView {
    Q_OBJECT
public:
    using CGridView::CGridView;
    void OnInitialUpdate() override;
    void OnUpdate(CGridView* sender, int hint, const CFieldHint* object) override;
    void OnLastCellEnter() override;

protected:
    void OnCellWritten(int row, int column) override;

private:
    void Build();
    void ShowRecord();
    void OnEndEdit(int row, int column);
};

class CTableView : public CGridView {
    Q_OBJECT
public:
    using CGridView::CGridView;
    void OnInitialUpdate() override;
    void OnUpdate(CGridView* sender, int hint, const CFieldHint* object) override;
    void OnLastCellEnter() override;
    void OnEditPaste() override;

    int m_nRow = 0;

protected:
    void OnCellWritten(int row, int column) override;

private:
    void Build();
    void MoveTo(int record);
    void OnEndEdit(int row, int column);
    void OnFocusRow(int row);
};
