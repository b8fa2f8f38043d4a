#pragma once
// The replies of the activity pairs as the screens read them: a list row (9/1), a comment
// (9/9), a page of comments with its total, and an activity's detail (9/2).
#include "messages/DetailActivityModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// One row of the activity list. id is 0 on a teacher's own activity and the user's receiver
// record otherwise; only own rows carry a meaningful status (0 review, 1 approved, 2 refused).
struct ActivityListModel {
    int mes_send_id = 0;
    int id = 0;
    int sortid = 0;
    int status = 0;
    QString title;
    QString mes_date;
    QString mes_pic;
    QString mes_pic_thumbnail;
    int pic_id = 0;

    bool isOwn() const { return id == 0; }
    static ActivityListModel fromDictionary(const QVariantMap& dictionary);
};

struct ActivityCommentModel {
    QString comment;
    QString comment_name;
    QString comment_date;
    QString img;
    QString img_thumbnail;
    int mes_send_id = 0;
    int uid = 0;
    int user_type = 0;
    int uid_child = 0;
    int par_id = 0;
    int status = 0;

    static ActivityCommentModel fromDictionary(const QVariantMap& dictionary);
};

struct ActivityCommentPage {
    int count = 0;
    QList<ActivityCommentModel> comments;
};

// The detail: the fields composing and the class choosers read (model) and those only the
// detail screen shows.
struct ActivityDetail {
    std::shared_ptr<DetailActivityModel> model;
    int id = 0;
    int uid = 0;
    QString real_name;
    QString pub_time;
    QString mes_pic_thumbnail;
    // The reply named "mes_pic" (even an empty one): the header then has a photo strip.
    bool hasPictureList = false;

    static ActivityDetail fromDictionary(const QVariantMap& dictionary);
};

namespace ActivityPictures
{
// The addresses of a comma-separated picture text as the photo strip takes them: split at ","
// with the part after the last "," dropped.
QStringList addresses(const QString& text);
// The first address of a list ("a,b," or "a"); empty when there is none.
QString firstAddress(const QString& text);
} // namespace ActivityPictures
