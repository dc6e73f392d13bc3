#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QButtonGroup;
class QLabel;
class QToolButton;
class QBoxLayout;

// The destinations of the home screen's tabs: a side rail (with the symbol logo at its head; compact, or extended
// with the labels beside the icons) or a bottom bar. Choosing a destination emits its index.
class BarreNavigation final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarreNavigation)

public:
    enum class Forme { Rail, Barre };
    struct Destination {
        QString icone; // Material name
        QString libelle;
        bool operator==(const Destination &) const = default;
    };

    explicit BarreNavigation(Forme forme, QWidget *parent = nullptr);
    ~BarreNavigation() override;

    void definirDestinations(const QList<Destination> &destinations);
    void definirIndex(int index);
    // Rail only: labels beside the icons and at least 210 wide.
    void definirEtendu(bool etendu);

    [[nodiscard]] Forme forme() const;
    [[nodiscard]] int index() const;
    [[nodiscard]] bool etendu() const;
    [[nodiscard]] QStringList libelles() const;
    [[nodiscard]] QToolButton *bouton(int index) const;

Q_SIGNALS:
    void choisie(int index);

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void peindreBoutons();

    const Forme m_forme;
    QLabel *const m_logo;
    QBoxLayout *const m_boutons;
    QButtonGroup *const m_groupe;
    QList<Destination> m_destinations;
    QList<QToolButton *> m_liste;
    int m_index = 0;
    bool m_etendu = false;
};
