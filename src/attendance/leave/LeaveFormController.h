#pragma once
// What the parent's and the teacher's leave forms share: the name row, the start and end rows
// with their date-time panel, the reason row under "最多输入100字", the table lifted over the
// keyboard, the sensitive-word question and the check alerts.
#include "net/Reply.h"
#include "platform/TableView.h"
#include "ui/BaseViewController.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <optional>

#include "ui/CGCustomDatePickerView.h"
#include "ui/JDTextView.h"

class LeaveFormController : public BaseViewController,
                            private TableViewDataSource,
                            private TableViewDelegate
{
    Q_OBJECT
public:
    explicit LeaveFormController(QWidget* parent = nullptr);
    ~LeaveFormController() override;

    TableView* tableView() const { return m_tableView; }
    QString saveBeginTime() const { return m_saveBeginTime; }
    QString saveEndTime() const { return m_saveEndTime; }
    std::optional<QDateTime> beginDate() const { return m_beginDate; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    QString reason() const { return m_tempSaveTextViewString; }
    JDTextView* jdTextView() const { return m_jdTextView; }
    // The date-time panel while it is shown.
    CGCustomDatePickerView* datePanel() const { return m_datePanel; }
    bool isSending() const { return m_sending; }

    // A tap on a row of the first section (0 name, 1 start, 2 end).
    void chooseRow(int row);

protected:
    void viewDidLoad() override;

    virtual QString nameRowText() const = 0;
    virtual bool nameRowArrowHidden() const = 0;
    virtual void nameRowTapped() {}

    void setTimes(const QString& begin, const QString& end);
    void setDates(std::optional<QDateTime> begin, std::optional<QDateTime> end);
    void setReason(const QString& reason) { m_tempSaveTextViewString = reason; }

    // A failed check: its message with the one button "确定".
    static void showCheck(const QString& message);
    // The checks both forms end with: both times chosen and a reason written. Shows the first
    // that fails.
    bool checkTimesAndReason() const;
    // Sends the note: `fields` (who it is for, its status and kind) with what every note
    // carries (school, times, reason, today's date, writer, user type). The reply goes to
    // replied() while the form is there. The demo account is told it cannot write notes.
    void sendLeave(QVariantMap fields);
    virtual void replied(const Reply& reply) = 0;
    // True when the reason holds a listed word; the user is then asked whether to process it,
    // and "确定" puts the processed reason in the form without sending it.
    bool askAboutSensitiveWords();
    // While a write runs the back button is off and "完成" sends nothing more.
    void setSending(bool sending);
    // Closes the form, unless the user has already left it.
    void closeForm();

private:
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    QString titleForFooter(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void showDatePanel(int row);
    void keyboardWillShow(bool show);

    TableView* m_tableView = nullptr;
    QString m_saveBeginTime;
    QString m_saveEndTime;
    std::optional<QDateTime> m_beginDate;
    std::optional<QDateTime> m_endDate;
    QString m_tempSaveTextViewString;
    QPointer<JDTextView> m_jdTextView;
    QPointer<CGCustomDatePickerView> m_datePanel;
    bool m_sending = false;
};
