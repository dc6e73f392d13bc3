/*
 * Stands in for the system opener. Refused addresses are not kept, and ouvertes() returns a live
 * reference that later calls extend.
 */
#pragma once

#include <QList>

#include "plateforme/gui/OuvreurUrl.h"

// Records the addresses it is asked to open.
class OuvreurUrlFactice final : public OuvreurUrl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OuvreurUrlFactice)

public:
    explicit OuvreurUrlFactice(QObject *parent = nullptr);
    ~OuvreurUrlFactice() override;

    bool ouvrir(const QUrl &url) override;
    [[nodiscard]] const QList<QUrl> &ouvertes() const;

private:
    QList<QUrl> m_ouvertes;
};
