// The Qt for Windows has no JPEG handler: ours, on Windows' imaging component, registered at start-up.
#include <QtPlugin>

Q_IMPORT_PLUGIN(PluginJpegWindows)
