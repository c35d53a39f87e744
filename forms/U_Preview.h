#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TNumEdit;

namespace report {
class Report;
class ReportViewer;
} // namespace report

// The report preview window ("Visualização"): the report's pages in the page viewer,
// with print and close buttons, page navigation through the page-number field, a zoom
// list, a status line, keyboard scrolling and a context menu with shortcuts.
//
// The caller sets the report's device to the screen, creates the window, runs Execute
// and releases the window. The report is laid out as soon as the window is up: page 1
// shows once it is laid out, the other pages follow while the user reads, a page not
// laid out yet is waited for with the progress window ("Cancelar" closes the preview).
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Binds the viewer to the report and shows the window modally, maximised; returns
    // when the window closes, or throws db::Cancelled when the user cancelled the layout.
    void Execute(report::Report* report);

    report::ReportViewer* ppViewer1;
    // Controls named for what they are; objectName() keeps the ERP's name (after //).
    QFrame* statusPanel;              // Panel1
    QLabel* L_Status;
    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QFrame* navigationStrip;          // Panel4
    QFrame* pagePanel;                // Panel2
    QLabel* pageTitle;                // Label2
    QToolButton* firstPageButton;     // SpeedButton3
    QToolButton* previousPageButton;  // SpeedButton4
    TNumEdit* pageNumberEdit;         // NumEdit1
    QToolButton* nextPageButton;      // SpeedButton5
    QToolButton* lastPageButton;      // SpeedButton6
    QFrame* zoomPanel;                // Panel3
    QLabel* zoomTitle;                // Label3
    QComboBox* zoomChooser;           // AdrockComboBox1
    QMenu* contextMenu;               // PopupMenu1
    QAction* printItem;               // Imprime1
    QAction* goToPageItem;            // Irparapgina1
    QAction* zoomItem;                // Zoom1
    QAction* Sair1;

    // True once the whole report was laid out into the viewer since the window was shown.
    bool executed() const { return Executed; }

protected:
    void FormShow(QObject* sender);
    void Generate();
    void ppViewer1LayoutEnded(QObject* sender);
    void ppViewer1PageChange(QObject* sender);
    void ppViewer1StatusChange(QObject* sender);
    void NumEdit1Enter(QObject* sender);
    void NumEdit1Exit(QObject* sender);
    void NumEdit1KeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void AdrockComboBox1Change(QObject* sender);
    void SpeedButton3Click(QObject* sender);
    void SpeedButton4Click(QObject* sender);
    void SpeedButton5Click(QObject* sender);
    void SpeedButton6Click(QObject* sender);
    void B_ImprimeClick(QObject* sender);
    void B_SairClick(QObject* sender);
    void Imprime1Click(QObject* sender);
    void Sair1Click(QObject* sender);
    void Irparapgina1Click(QObject* sender);
    void Zoom1Click(QObject* sender);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();

    bool Executed = false;
    bool Cancelled = false;
};
