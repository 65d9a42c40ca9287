// An update module as another build of the program would have made it: a Qt
// plugin of the same Qt, but of another interface id.

#include <QObject>
#include <QtPlugin>

class OtherBuildModule final : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.example.Kolikkomat.IndexFetchMaker/0000000000000000")
};

#include "otherbuildmodule.moc"
