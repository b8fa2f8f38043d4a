#pragma once
// The camera layer: takes one photo with the device camera (the media plugin) when one exists,
// otherwise lets the user choose an image file; and a single-picture album choice.
// Results arrive on the main thread; std::nullopt means the user cancelled.
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class CameraPicker
{
public:
    using Done = std::function<void(std::optional<QImage> image)>;

    // Whether a photo can be taken: a camera, or else the image file chooser that stands in for
    // it (not on a headless display, where nobody could answer it).
    static bool isSourceTypeAvailable();
    // Whether a real camera can take the photo (the testing hooks count as one); screens that
    // have an album button of their own offer nothing in its place.
    static bool hasCamera();
    // Opens the camera over parent's window (or an image file chooser without a camera).
    static void pickImage(QWidget* parent, Done done);
    // Lets the user choose one picture of the photo library (an image file chooser that
    // opens in the pictures folder).
    static void pickFromAlbum(QWidget* parent, Done done);

    // Tests: while set, both pick operations answer with this picture, asynchronously and
    // without any window; a null QImage answers as a cancel. std::nullopt ends the hook.
    // While a picture is set, a camera counts as present.
    static void setImageForTesting(std::optional<QImage> image);
    // Tests: forces isSourceTypeAvailable(); std::nullopt goes back to asking the device.
    static void setCameraAvailableForTesting(std::optional<bool> available);
};
