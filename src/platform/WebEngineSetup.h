#pragma once

// What the video web view needs before the application object exists. The
// QtWebEngine libraries themselves are loaded only with the first video, by
// the QML import; linking them into the app would load them at every start.
void prepareWebEngine();
