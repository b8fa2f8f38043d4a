#include "ui/FormScreen.h"

#include "uicore/AlertPresenter.h"

#include <QRandomGenerator>
#include <QRegularExpression>

bool FormScreen::verificationPassword(const QString& password)
{
    AlertPresenter& alert = AlertPresenter::shareInstance();
    const qsizetype length = password.size();
    if (length < 6 || length > 16) {
        alert.showMessage(QStringLiteral("密码长度不正确!"));
        return false;
    }
    static const QRegularExpression format(QStringLiteral("^[A-Za-z0-9|_]{1,16}$"));
    if (!format.match(password).hasMatch()) {
        alert.showMessage(QStringLiteral("密码格式不符合要求!"));
        return false;
    }
    if (password.count(password.at(0)) == length) {
        alert.showMessage(QStringLiteral("密码过于简单!"));
        return false;
    }
    if (length < 10) {
        const int n = int(length);
        for (int start = 0; start <= 10 - n; ++start) {
            QString ascending;
            for (int i = 0; i < n; ++i) {
                ascending += QChar(u'0' + start + i);
            }
            if (password == ascending) {
                alert.showMessage(QStringLiteral("密码过于简单!"));
                return false;
            }
        }
        for (int start = 9; start >= n - 1; --start) {
            QString descending;
            for (int i = 0; i < n; ++i) {
                descending += QChar(u'0' + start - i);
            }
            if (password == descending) {
                alert.showMessage(QStringLiteral("密码过于简单!"));
                return false;
            }
        }
    }
    return true;
}

qint64 FormScreen::getRandomNumber(qint64 from, qint64 to)
{
    // An upper bound below the lower one would make the span zero or negative; the lower
    // bound is the only sound answer then.
    if (to < from) {
        return from;
    }
    const quint64 span = quint64(to) - quint64(from) + 1;
    const quint64 draw = QRandomGenerator::global()->generate();
    // span is 0 only when the bounds cover all 64-bit values; the draw then stands as it is.
    return qint64(quint64(from) + (span == 0 ? draw : draw % span));
}
