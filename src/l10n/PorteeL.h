#pragma once

#include <QObject>
#include <memory>

#include "l10n/L.h"

class QWidget;

// The localisation scope of a widget tree: holds the current L and re-labels the tree when the language changes.
class PorteeL final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PorteeL)

public:
    // Installs itself on `racine` (which becomes its parent) with French first.
    explicit PorteeL(QWidget *racine);
    ~PorteeL() override;

    [[nodiscard]] const L &l() const;

    // Replaces the language; when it differs, every widget below the root gets a LanguageChange event so that
    // open screens re-label themselves in place.
    void definirLangue(const QString &code);

    // The scope installed on exactly this widget, or null.
    static PorteeL *de(const QWidget *widget);

Q_SIGNALS:
    void langueChangee();

private:
    QWidget *m_racine;
    std::unique_ptr<L> m_l;
};
