#pragma once

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class ChargeurImages;

// The picture of an article or of the company logo, from the company's host under "/storage/", cached on disk and
// drawn clipped to rounded corners. A plain area while it loads; the same area with an icon when it cannot load.
class PhotoArticle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoArticle)

public:
    enum class Etat { Chargement, Chargee, Echec };

    PhotoArticle(ChargeurImages &chargeur, QString code, QString chemin, int rayon, QWidget *parent = nullptr);
    ~PhotoArticle() override;

    [[nodiscard]] const QString &code() const;
    [[nodiscard]] int rayon() const;
    [[nodiscard]] QUrl adresse() const;
    [[nodiscard]] Etat etat() const;

Q_SIGNALS:
    void etatChange();

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QCoro::Task<> charger();

    QPointer<ChargeurImages> m_chargeur;
    const QString m_code;
    const QString m_chemin;
    const int m_rayon;
    QUrl m_adresse;
    QImage m_image;
    Etat m_etat = Etat::Chargement;
};
