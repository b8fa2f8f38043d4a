#pragma once
// The Me tab: the current identity and the round avatar in a header, and rows that lead to
// the account, cared-for children, terminals, the terminal scanner, services, orders,
// identity switching and settings. A tap on the avatar picks a new one (album or camera),
// uploads it, stores its addresses in the session and primes the picture cache with it.
#include "platform/Button.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <optional>

class TeacherInfoView;

class MeScreen : public BaseScreen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool isPushNext READ isPushNext WRITE setIsPushNext)
public:
    // What a row does, whatever its position.
    enum class Row { Password, CaredPeople, Terminals, Scan, Services, Orders, Switch, Settings };

    static constexpr int kHeaderHeight = 120;
    static constexpr int kAvatarSize = 70;

    explicit MeScreen(QWidget* parent = nullptr);

    // When set, the next appearance opens the terminal list once.
    bool isPushNext() const { return m_isPushNext; }
    void setIsPushNext(bool isPushNext) { m_isPushNext = isPushNext; }

    Button* icomImg() const { return m_icomImg; }
    QWidget* userInfoView() const { return m_userInfoView; }
    QWidget* TeacherInfoView() const;
    QWidget* singleInfoView() const { return m_singleInfoView; }
    QLabel* schoolLbl() const;
    QLabel* teacherOrParentUserNameLbl() const;
    QLabel* teacherOrParentIdentityLbl() const;
    TableView* tableView() const { return m_tableView; }
    QStringList imageNameArr() const { return m_imageNameArr; }
    QStringList nameArr() const { return m_nameArr; }
    QList<Row> rows() const { return m_rows; }

    // The avatar button's action: the demo notice, or the album / camera sheet.
    void iconImgClicked();
    // The picker's answer: the picture's centred square crop is uploaded as the new avatar.
    void imagePickerController(const QImage& picked);
    // The centred square of a picture (what the picker's square editing yields).
    static QImage squareCrop(const QImage& image);
    // The upload's reply: on "Status" 1 with file names in "Message", the new addresses go to
    // the session (saved) and the picture cache under both; false when nothing changed.
    static bool storeAvatarReply(const QImage& edited, const QVariantMap& reply);

    // Tests force the camera's refusal; std::nullopt asks the devices again.
    static void setCameraAccessDeniedForTesting(std::optional<bool> denied);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void buildViews();
    void layoutViews();
    void buildRows();
    void refreshHeader();
    void refreshAvatar();
    void perform(Row row, int userType);
    void openWebPage(int urlType);
    void openScanner();
    void showPicker(int buttonIndex);

    bool m_isPushNext = false;
    QWidget* m_userInfoView = nullptr;
    class TeacherInfoView* m_teacherInfoView = nullptr;
    QWidget* m_singleInfoView = nullptr;
    Button* m_icomImg = nullptr;
    TableView* m_tableView = nullptr;
    QStringList m_imageNameArr;
    QStringList m_nameArr;
    QList<Row> m_rows;
};
