#pragma once
// The older screen of the smart student cards bound for a child: one page per card side by
// side under a strip of tabs, each with the card's IMEI, masked password, SIM number and name
// (both editable), its address with a way to the map, and its own delete and save buttons.
#include "terminal/model/TerminalRows.h"
#include "ui/FormScreen.h"

#include <QPointer>

class Button;
class QLabel;
class QLineEdit;
class QScrollArea;
class WriteFlow;

class StudentCardPagesScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit StudentCardPagesScreen(QWidget* parent = nullptr);

    const QList<MyTerminalModel>& cards() const { return m_midLabelArray; }
    int selectedPage() const { return m_selected; }
    QLineEdit* telField(int page) const;
    QLineEdit* nameField(int page) const;
    QLabel* addressLabel(int page) const;
    Button* tab(int page) const;

    void netWorking();
    void changeTerminal(int page);
    // The page's own footer buttons.
    void editIMEI(int page);
    void deleteIMEI(int page);
    void showMap();
    void reloadData();
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page {
        QPointer<QWidget> view;
        QPointer<QLineEdit> tel;
        QPointer<QLineEdit> name;
        QPointer<QLabel> address;
        QPointer<Button> tab;
    };

    // What the save of the page being saved changes: 0 the name, 1 the number, 2 both; -1
    // nothing.
    int saveType() const;
    void initUserInterface();
    void showNoCard();
    void clearPages();
    QWidget* makePage(int index, Page& slot);
    void layoutPages();
    void pageScrolled(int offset);

    QList<MyTerminalModel> m_midLabelArray;
    QList<Page> m_pages;
    int m_selected = 0;
    QScrollArea* m_tabStrip = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_pageHost = nullptr;
    QWidget* m_tabHost = nullptr;
    QLabel* m_noCardLabel = nullptr;
    WriteFlow* m_saveFlow = nullptr;
    WriteFlow* m_deleteFlow = nullptr;
    // What the writes act on, fixed when the user pressed the button.
    int m_savePage = -1;
    QString m_deleteImei;
};
