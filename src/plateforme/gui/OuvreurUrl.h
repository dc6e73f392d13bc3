#pragma once

#include <QObject>
#include <QUrl>

// Opens an address in the system's browser or messaging application. UI thread.
class OuvreurUrl : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OuvreurUrl)

public:
    explicit OuvreurUrl(QObject *parent = nullptr);
    ~OuvreurUrl() override;

    // False when the address is not http(s) or the system could not open it.
    virtual bool ouvrir(const QUrl &url) = 0;

protected:
    static bool adresseAcceptee(const QUrl &url);
};
