#pragma once
// The check every opener of the scanner runs first: when the platform refuses the camera it
// says how to allow it and the scanner does not open.
#include <optional>

class ViewController;

class CameraCheck
{
public:
    CameraCheck() = delete;

    // Whether the scanner may open; shows the refusal alert when it may not.
    static bool passes();
    // Pushes a new scanner on from's navigation stack when the check passes.
    static void openScanner(ViewController* from);

    // Tests: forces the camera's refusal; std::nullopt asks the device again.
    static void setDeniedForTesting(std::optional<bool> denied);

private:
    static bool isDenied();
};
