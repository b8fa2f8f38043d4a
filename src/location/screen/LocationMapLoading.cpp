// Loading the location map's positions: the school's place, a parent's default terminals every
// minute while the map is shown, one terminal by its IMEI, and for a teacher the first pages
// of the school's lists.
#include "location/screen/LocationMapScreen.h"

#include "location/screen/DefaultTerminalsLoader.h"
#include "location/screen/LocationMapShared.h"
#include "location/screen/MapPanelView.h"
#include "platform/Button.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "uicore/AlertPresenter.h"

namespace
{
quint32 identityUid()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->uid().toUInt() : 0;
}
} // namespace

void LocationMapScreen::loadDatasHelper()
{
    if (!isShown()) {
        return;
    }
    switch (m_identityType) {
    case 4:
        loadChildrenCurrentPositionWithBlock([this](const Result<QList<ChildrenModelPtr>>& result) {
            if (result.error) {
                expandMapView(false);
                displayToolbar(false);
                return;
            }
            if (!result.value || result.value->isEmpty()) {
                LocationMapShared::alert(QStringLiteral("没有该类型的位置数据"));
                return;
            }
            m_datas = *result.value;
            setCurChildModel(m_datas.first());
            m_panel->displayPanel(true);
            displayToolbar(true);
            scaleMapWithChildrenLocations();
            setupToolbar();
        });
        return;
    case 1:
        showSchoolWithBlock([this] {
            MapLocationRequests::loadMyDefaultTerminals(
                this, [this](const Result<DefaultTerminals>& r) {
                    setRightItemTitle(r.value && r.value->anyChildWithSeveral
                                          ? QStringLiteral("终端切换")
                                          : QString());
                    loadMyDefaultTerminalsDetailInfo();
                });
        });
        return;
    case 0:
        setupUsersList();
        setRightItemTitle(QStringLiteral("搜索"));
        showSchoolWithBlock([this] {
            // Both lists are asked at once; the out-of-school answer fits the map.
            const auto fitted = [this] {
                if (!m_datas.isEmpty()) {
                    showAllAnnotations();
                    scaleMapWithChildrenLocations();
                    locateOpenersTerminal();
                    setupToolbar();
                    m_teacherListView->raise();
                    m_inSchoolBtn->raise();
                    m_outSchoolBtn->raise();
                    m_scrollTopBtn->raise();
                } else if (m_schoolCoordinate.isValid()) {
                    mapWriter().setCenterCoordinate(m_schoolCoordinate, true);
                    mapWriter().setRegion({m_schoolCoordinate, 0.02, 0.02}, true);
                }
            };
            loadPositionDatas(true, 0, fitted);
            loadPositionDatas(true, 1, fitted);
        });
        return;
    default:
        return;
    }
}

void LocationMapScreen::locateOpenersTerminal()
{
    // Opened on one pupil's terminal (the attendance screens): the first pages seldom hold
    // that pupil, so the terminal's own position is asked and shown chosen.
    if (!m_cur || m_cur->terminalModel.IMEIText.isEmpty() ||
        LocationMapShared::hasPosition(m_cur)) {
        return;
    }
    loadCurrentTerminalDetailInfo(m_cur->terminalModel.IMEIText,
                                  [this](const QList<ChildrenModelPtr>& list) {
                                      if (list.isEmpty()) {
                                          return;
                                      }
                                      setCurChildModel(list.first());
                                      m_panel->displayPanel(true);
                                  });
}

void LocationMapScreen::loadChildrenCurrentPositionWithBlock(
    std::function<void(const Result<QList<ChildrenModelPtr>>&)> block)
{
    PositionQuery query;
    query.positionType = m_locationDataType;
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (m_identityType == 4) {
        query.imei = m_cur ? m_cur->terminalModel.IMEIText : QString();
        query.childId = identityUid();
        query.type = 3;
    } else if (m_identityType == 1) {
        query.childId = identity ? identity->uid_child().toUInt() : 0;
    } else {
        query.childId = m_cur ? m_cur->childId : 0;
    }
    if (query.isEmpty()) {
        block({{}, std::nullopt});
        return;
    }
    MapLocationRequests::loadCurrentPosition(
        this, query, [block](const Result<QList<ChildrenModelPtr>>& r) {
            if (r.value && r.value->isEmpty() && !r.error) {
                LocationMapShared::alert(QStringLiteral("没有该类型的位置数据！"));
            }
            block(r);
        });
}

void LocationMapScreen::loadCurrentTerminalDetailInfo(
    const QString& imei, std::function<void(const QList<ChildrenModelPtr>&)> block)
{
    PositionQuery query;
    query.childId = identityUid();
    query.imei = imei;
    query.type = 3;
    query.positionType = m_locationDataType;
    MapLocationRequests::loadCurrentPosition(
        this, query, [block](const Result<QList<ChildrenModelPtr>>& r) {
            const QList<ChildrenModelPtr> list = r.value.value_or(QList<ChildrenModelPtr>());
            if (list.isEmpty() && !r.error) {
                LocationMapShared::alert(QStringLiteral("没有该类型的位置数据！"));
            }
            block(list);
        });
}

void LocationMapScreen::loadMyDefaultTerminalsDetailInfo()
{
    DefaultTerminalsLoader::load(this, m_locationDataType, identityUid(),
                                 [this](const QList<ChildrenModelPtr>& positions,
                                        const DefaultTerminals&,
                                        const std::optional<Error>& error) {
                                     if (!error && positions.isEmpty()) {
                                         LocationMapShared::alert(QStringLiteral("没有位置数据！"));
                                     }
                                     refreshHandler(positions, error.has_value());
                                 });
}

void LocationMapScreen::refreshHandler(const QList<ChildrenModelPtr>& list, bool failed)
{
    if (failed) {
        // A refresh that failed leaves the positions shown, and the bar that acts on them.
        if (m_datas.isEmpty()) {
            expandMapView(false);
            displayToolbar(false);
        }
    } else {
        m_datas = list;
        showAllAnnotations();
        scaleMapWithChildrenLocations();
        setupToolbar();
        if (!m_datas.isEmpty()) {
            displayToolbar(true);
        }
    }
    startTimer();
}

void LocationMapScreen::startTimer()
{
    stopTimer();
    // A reply that comes after the screen has gone does not keep it polling.
    if (isShown()) {
        m_refreshTimer.start();
    }
}

void LocationMapScreen::stopTimer()
{
    m_refreshTimer.stop();
    AlertPresenter::shareInstance().removeAllObject();
}

void LocationMapScreen::showSchoolWithBlock(std::function<void()> block)
{
    MapLocationRequests::loadShoolData(this, [this, block](const Result<SchoolPlace>& result) {
        if (!result.value) {
            return;
        }
        const SchoolPlace& school = *result.value;
        if (const auto identity = BaseUser::shareInstance().userIdentity()) {
            identity->setLat(double(float(school.latitude)));
            identity->setLng(double(float(school.longitude)));
            identity->setRadius(school.radius);
        }
        m_schoolCoordinate = {school.latitude, school.longitude};
        if (m_schoolCoordinate.isValid()) {
            MapCircle circle;
            circle.center = m_schoolCoordinate;
            circle.radiusMetres = school.radius;
            mapWriter().addOverlay(circle);
            MapGroundImage ground;
            ground.southWest = {school.latitude - 0.0003, school.longitude - 0.0004};
            ground.northEast = {school.latitude + 0.0003, school.longitude + 0.0004};
            ground.image = QStringLiteral("Map_location_school");
            mapWriter().addOverlay(ground);
        }
        if (block) {
            block();
        }
    });
}
