/*
 * Opens http(s) addresses with the system's registered handler; ouvrir() returns false for others.
 */
#pragma once

#include "plateforme/gui/OuvreurUrl.h"

class OuvreurUrlSysteme final : public OuvreurUrl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OuvreurUrlSysteme)

public:
    explicit OuvreurUrlSysteme(QObject *parent = nullptr);
    ~OuvreurUrlSysteme() override;

    bool ouvrir(const QUrl &url) override;
};
