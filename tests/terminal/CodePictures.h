#pragma once
// Two QR codes as PNG, made with qrencode: a terminal IMEI and a text that is no IMEI.
#include <QByteArray>
#include <QImage>

namespace codepictures
{
// "860000000000003"
inline QImage imei()
{
    return QImage::fromData(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAFcAAABXAQMAAABLBksvAAAABlBMVEUAAAD///+l2Z/dAAAAAnRSTlP//8i138cA"
        "AAAJcEhZcwAACxIAAAsSAdLdfvwAAAC3SURBVDiNzdO9DQMhDAVgS1fQ3QSWWIOOlWABLhMkK7ljjZOyAHQpUBzn"
        "767hTJm4+gqQH08CeB/4CxeA5BDAKq7cErSFVRMGh8EMnFwbesk4MMtS3DJ0Lflj3t/StUxxduuk62IAYF2y5nqb"
        "LrnNTjPTM1glzbL0ZNrsNd8NgsdIVvEr/7V4zdJDgDUSK5Y+I01nbzWTLF1jHjiZbyfHlsN1u9s1t+A/PRz5md/g"
        "e++Rf/XX+n4ACXimjrrejWoAAAAASUVORK5CYII="));
}

// "not an IMEI: 42"
inline QImage text()
{
    return QImage::fromData(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAFcAAABXAQMAAABLBksvAAAABlBMVEUAAAD///+l2Z/dAAAAAnRSTlP//8i138cA"
        "AAAJcEhZcwAACxIAAAsSAdLdfvwAAACySURBVDiNzdOxDcMgEAXQs1zQxQucxBp0XgkWMPECzkp0rGN3LlB+LlYU"
        "pyBHmVz1Kvj8E4Rz6C+8EsXMRFbxhhIyR6hOHFLxpuEIbtqbliEHlneGqiV/+HhL1TLbfnZS9erKkLlLmmXmVIZk"
        "Fd8dedMvo+bV2MWUi4PiDTw5uV3zkb+/wSqWHjyxJyiWPmO2V2c1J55GzGg4JMx7w3GnLqs+9hsAxc/94tXDN//q"
        "r9X9ALsSt8gVdP3RAAAAAElFTkSuQmCC"));
}

} // namespace codepictures
