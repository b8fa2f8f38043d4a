#pragma once
// The pictures the UI kit ships (no-data, placeholder, check marks, send failure); the
// resources of a static library must be registered before first use.
void initUiPictures();
