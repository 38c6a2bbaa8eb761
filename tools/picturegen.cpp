// Draws the outline map of Brazil and the four button glyphs, and writes them
// as BMP files, byte for byte the same on every run.
//
//   picturegen GEO_DIR IMAGES_DIR ICONS_DIR [PREVIEW.png]
//
// IMAGES_DIR gets the map and the glyphs, ICONS_DIR the application's icon
// in the sizes desktops use. The optional preview shows the map with every
// unit's sigla at its point.
// GEO_DIR holds BR-XX.json, one GeoJSON Feature per unit (Natural Earth).

#include "catalog/uUFClass.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLargura = 640;
constexpr int kAltura = 605;
constexpr double kEspessura = 1.4;

// Far-offshore islands are left out: rings lying wholly east of this.
constexpr double kLongitudeIlhas = -34.7;

// Where DF's bounding box goes, so that it is big enough to see.
constexpr double kDFx0 = 391, kDFx1 = 409, kDFy0 = 318, kDFy1 = 329;
constexpr double kDFEsmaece = 30; // px over which the enlargement fades out

// The GO-MG border is pushed east here so that DF's label stays over Goiás.
constexpr double kEmpurrao = 10;

// Size of a map label as the window shows it: the default font at 11 pt,
// bold. Only used to check that labels land where they should.
QSizeF TamanhoDoRotulo(const char* sigla)
{
    QFont fonte;
    fonte.setPointSize(11);
    fonte.setBold(true);
    return QFontMetricsF(fonte).size(Qt::TextSingleLine, QString::fromLatin1(sigla));
}

[[noreturn]] void Falha(const std::string& msg)
{
    std::fprintf(stderr, "picturegen: %s\n", msg.c_str());
    std::exit(1);
}

double Suave(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// American polyconic, central meridian -54, in degrees; then to pixels.
QPointF Projeta(double lon, double lat)
{
    constexpr double kGrau = M_PI / 180;
    const double lambda = (lon + 54) * kGrau;
    const double phi = lat * kGrau;
    double x, y;
    if (std::abs(phi) < 1e-12) {
        x = lambda;
        y = 0;
    } else {
        const double E = lambda * std::sin(phi);
        const double cotphi = 1 / std::tan(phi);
        x = cotphi * std::sin(E);
        y = phi + cotphi * (1 - std::cos(E));
    }
    x /= kGrau;
    y /= kGrau;
    return {15.4801 * x + 311.0983, -15.2401 * y + 83.7424};
}

using Anel = QPolygonF;                 // closed ring, first point not repeated
using Unidade = std::vector<Anel>;      // one unit's rings
using Mapa = std::map<std::string, Unidade>;

Mapa Le(const QString& dir)
{
    Mapa mapa;
    for (const char* sigla : SiglasDoCatalogo()) {
        QFile f(dir + "/BR-" + sigla + ".json");
        if (!f.open(QIODevice::ReadOnly))
            Falha("cannot read " + f.fileName().toStdString());
        const QJsonObject geo = QJsonDocument::fromJson(f.readAll()).object().value("geometry").toObject();
        QJsonArray poligonos = geo.value("coordinates").toArray();
        if (geo.value("type").toString() == "Polygon")
            poligonos = QJsonArray{poligonos};
        Unidade& u = mapa[sigla];
        for (const QJsonValue& poligono : poligonos) {
            for (const QJsonValue& anelJson : poligono.toArray()) {
                const QJsonArray pontos = anelJson.toArray();
                bool longe = true;
                Anel anel;
                for (const QJsonValue& p : pontos) {
                    const QJsonArray c = p.toArray();
                    longe = longe && c.at(0).toDouble() > kLongitudeIlhas;
                    anel << Projeta(c.at(0).toDouble(), c.at(1).toDouble());
                }
                if (anel.size() > 1 && anel.front() == anel.back())
                    anel.removeLast();
                if (!longe && anel.size() >= 3)
                    u.push_back(anel);
            }
        }
        if (u.empty())
            Falha(std::string("no geometry for ") + sigla);
    }
    return mapa;
}

QRectF Caixa(const Unidade& u)
{
    QRectF r;
    for (const Anel& a : u)
        r = r.isNull() ? a.boundingRect() : r.united(a.boundingRect());
    return r;
}

template <typename F>
void Transforma(Mapa& mapa, F f)
{
    for (auto& [sigla, u] : mapa)
        for (Anel& a : u)
            for (QPointF& p : a)
                p = f(p);
}

// Enlarges DF onto its target box; neighbours ease back to no change.
void AmpliaDF(Mapa& mapa)
{
    const QRectF df = Caixa(mapa.at("DF"));
    const QPointF centro = df.center();
    const double raio = std::hypot(df.width(), df.height()) / 2 + 0.5;
    const double sx = (kDFx1 - kDFx0) / df.width();
    const double sy = (kDFy1 - kDFy0) / df.height();
    Transforma(mapa, [&](QPointF p) {
        const double d = std::hypot(p.x() - centro.x(), p.y() - centro.y());
        const double peso = 1 - Suave((d - raio) / kDFEsmaece);
        if (peso <= 0)
            return p;
        const QPointF alvo(kDFx0 + (p.x() - df.left()) * sx, kDFy0 + (p.y() - df.top()) * sy);
        return p + peso * (alvo - p);
    });
}

// In the data, Goiás's ring runs round DF as a loop that leaves and rejoins
// it at the one point where DF touches the GO-MG border. DF borders Goiás
// alone: the loop is cut out of Goiás's ring (DF's own ring draws it), and
// every other line is then kept a few pixels clear of DF's box.
constexpr double kFolgaDF = 5;

void SeparaDFDeGoias(Mapa& mapa)
{
    std::set<std::pair<double, double>> doDF;
    for (const Anel& a : mapa.at("DF"))
        for (QPointF p : a)
            doDF.emplace(p.x(), p.y());
    int cortes = 0;
    for (Anel& a : mapa.at("GO")) {
        for (int i = 0; i < a.size(); ++i) {
            if (!doDF.count({a[i].x(), a[i].y()}))
                continue;
            const int j = int(a.lastIndexOf(a[i]));
            if (j > i) {
                a.remove(i + 1, j - i); // the loop and the second visit
                ++cortes;
                break;
            }
        }
    }
    if (cortes != 1)
        Falha("expected one loop round DF in GO's ring, found " + std::to_string(cortes));
}

QRectF CaixaComFolgaDF()
{
    return QRectF(QPointF(kDFx0 - kFolgaDF, kDFy0 - kFolgaDF), QPointF(kDFx1 + kFolgaDF, kDFy1 + kFolgaDF));
}

void AfastaDoDF(Mapa& mapa)
{
    const QRectF e = CaixaComFolgaDF();
    for (auto& [sigla, u] : mapa) {
        if (sigla == "DF")
            continue;
        for (Anel& a : u) {
            // Out through the nearest side of the box; where two points in a
            // row leave through sides that meet, the line goes round the
            // corner instead of cutting it.
            std::vector<int> lados(a.size(), -1);
            for (int i = 0; i < a.size(); ++i) {
                QPointF& p = a[i];
                if (!e.contains(p))
                    continue;
                const double para[] = {p.x() - e.left(), e.right() - p.x(), p.y() - e.top(), e.bottom() - p.y()};
                lados[i] = int(std::min_element(std::begin(para), std::end(para)) - std::begin(para));
                if (lados[i] == 0)
                    p.setX(e.left());
                else if (lados[i] == 1)
                    p.setX(e.right());
                else if (lados[i] == 2)
                    p.setY(e.top());
                else
                    p.setY(e.bottom());
            }
            Anel novo;
            for (int i = 0; i < a.size(); ++i) {
                novo << a[i];
                const int j = (i + 1) % a.size();
                if (lados[i] < 0 || lados[j] < 0 || lados[i] / 2 == lados[j] / 2)
                    continue;
                const int vertical = lados[i] < 2 ? lados[i] : lados[j];
                const int horizontal = lados[i] < 2 ? lados[j] : lados[i];
                novo << QPointF(vertical == 0 ? e.left() : e.right(), horizontal == 2 ? e.top() : e.bottom());
            }
            a = novo;
        }
    }
}

// No line but DF's own comes near DF.
void ConfereDF(const Mapa& mapa)
{
    const QRectF perto = CaixaComFolgaDF().adjusted(0.01, 0.01, -0.01, -0.01);
    for (const auto& [sigla, u] : mapa)
        for (const Anel& a : u)
            for (int i = 0; i < a.size() && sigla != "DF"; ++i) {
                const QLineF lado(a[i], a[(i + 1) % a.size()]);
                for (double t = 0; t <= 1; t += 0.125)
                    if (perto.contains(lado.pointAt(t)))
                        Falha(sigla + " comes within " + std::to_string(kFolgaDF) + " px of DF");
            }
}

// Pushes the band x 410..455, y 280..342 east, with smooth ramps at its edges.
void EmpurraLesteDeGoias(Mapa& mapa)
{
    Transforma(mapa, [](QPointF p) {
        const double wx = Suave((p.x() - 410) / 9) * (1 - Suave((p.x() - 440) / 15));
        const double wy = Suave((p.y() - 280) / 10) * (1 - Suave((p.y() - 332) / 10));
        return QPointF(p.x() + kEmpurrao * wx * wy, p.y());
    });
}

QPainterPath Caminho(const Unidade& u)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Anel& a : u)
        path.addPolygon(a), path.closeSubpath();
    return path;
}

// Signed distance from p to the unit's edge: positive inside.
double DistanciaComSinal(const Unidade& u, QPointF p)
{
    double menor = 1e9;
    for (const Anel& a : u) {
        for (int i = 0; i < a.size(); ++i) {
            const QPointF A = a[i], B = a[(i + 1) % a.size()];
            const QPointF AB = B - A, AP = p - A;
            const double len2 = QPointF::dotProduct(AB, AB);
            const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(AP, AB) / len2, 0.0, 1.0) : 0.0;
            const QPointF q = A + t * AB;
            menor = std::min(menor, std::hypot(p.x() - q.x(), p.y() - q.y()));
        }
    }
    return Caminho(u).contains(p) ? menor : -menor;
}

bool EmAlgumaUnidade(const Mapa& mapa, QPointF p)
{
    for (const auto& [sigla, u] : mapa)
        if (Caminho(u).contains(p))
            return true;
    return false;
}

// Every unit's label must land where the window needs it; fails loudly.
void ConfereRotulos(const Mapa& mapa)
{
    const QSet<QString> costa = {"AL", "SE", "ES", "RJ"};
    const QSet<QString> bordaNorte = {"PB", "PE"};
    bool ok = true;
    for (const char* sigla : SiglasDoCatalogo()) {
        const TUF uf(sigla);
        const QPointF p(uf.Coordenada.X, uf.Coordenada.Y);
        const Unidade& u = mapa.at(sigla);
        const double d = DistanciaComSinal(u, p);
        const QSizeF tam = TamanhoDoRotulo(sigla);
        const QPointF meio = p + QPointF(tam.width() / 2, tam.height() / 2);
        std::string regra;
        bool cumpre;
        if (std::string(sigla) == "DF") {
            const QRectF df = Caixa(u);
            const QRectF rotulo(p, tam);
            const Unidade& go = mapa.at("GO");
            cumpre = std::abs(df.top() - 18 - p.y()) < 0.5 && rotulo.bottom() <= df.top();
            for (QPointF c : {rotulo.topLeft(), rotulo.topRight(), rotulo.bottomLeft(), rotulo.bottomRight()}) {
                std::printf("   DF label corner (%.0f, %.0f): %+.1f from GO's edge\n", c.x(), c.y(),
                            DistanciaComSinal(go, c));
                cumpre = cumpre && DistanciaComSinal(go, c) > 0;
            }
            regra = "18 px above DF, label over GO";
        } else if (costa.contains(sigla)) {
            cumpre = std::abs(d) <= 2.5 && !EmAlgumaUnidade(mapa, meio);
            regra = "on the coast, label over the sea";
        } else if (bordaNorte.contains(sigla)) {
            cumpre = std::abs(d) <= 2.5 && DistanciaComSinal(u, meio) > 0;
            regra = "on the northern border, label reaching down into the unit";
        } else {
            cumpre = d > 0 && Caminho(u).contains(meio);
            regra = "inside the unit";
        }
        std::printf("%s %+6.1f  %s%s\n", sigla, d, regra.c_str(), cumpre ? "" : "  <-- FAILS");
        ok = ok && cumpre;
    }
    if (!ok)
        Falha("a label does not land where it should");
}

QImage DesenhaMapa(const Mapa& mapa)
{
    QImage img(kLargura, kAltura, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, kEspessura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const auto& [sigla, u] : mapa)
        for (const Anel& a : u)
            p.drawPolygon(a);
    return img;
}

// Palette of 16 standard colours, in the order the map format expects.
const QRgb kPaleta[16] = {
    qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Nearest of black (0), grey (7), silver (8) and white (15), by brightness.
int IndiceCinza(QRgb c)
{
    const int v = qGray(c);
    if (v < 64)
        return 0;
    if (v < 160)
        return 7;
    if (v < 224)
        return 8;
    return 15;
}

void Poe16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Poe32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray CabecalhoArquivo(quint32 tamanho, quint32 inicioPixels)
{
    QByteArray b("BM");
    Poe32(b, tamanho);
    Poe32(b, 0);
    Poe32(b, inicioPixels);
    return b;
}

// 4 bits per pixel, BI_RGB, 16-colour palette, bottom row first.
QByteArray Bmp4Bits(const QImage& img)
{
    const int w = img.width(), h = img.height();
    const int linha = ((w + 1) / 2 + 3) / 4 * 4;
    const quint32 inicio = 14 + 40 + 16 * 4;
    QByteArray b = CabecalhoArquivo(inicio + linha * h, inicio);
    Poe32(b, 40);
    Poe32(b, w);
    Poe32(b, h);
    Poe16(b, 1);
    Poe16(b, 4);
    Poe32(b, 0); // BI_RGB
    Poe32(b, linha * h);
    Poe32(b, 2835); // 72 dpi
    Poe32(b, 2835);
    Poe32(b, 16);
    Poe32(b, 16);
    for (QRgb c : kPaleta) {
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray bytes(linha, 0);
        for (int x = 0; x < w; ++x) {
            const int i = IndiceCinza(img.pixel(x, y));
            bytes[x / 2] = char(bytes[x / 2] | (x % 2 == 0 ? i << 4 : i));
        }
        b.append(bytes);
    }
    return b;
}

// 32 bits per pixel (blue, green, red, alpha), BI_RGB, BITMAPV5HEADER with an
// alpha mask: without that header readers drop the alpha channel.
QByteArray Bmp32Bits(const QImage& origem)
{
    const QImage img = origem.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const quint32 inicio = 14 + 124;
    QByteArray b = CabecalhoArquivo(inicio + 4 * w * h, inicio);
    Poe32(b, 124);
    Poe32(b, w);
    Poe32(b, h);
    Poe16(b, 1);
    Poe16(b, 32);
    Poe32(b, 0); // BI_RGB
    Poe32(b, 4 * w * h);
    Poe32(b, 2835);
    Poe32(b, 2835);
    Poe32(b, 0);
    Poe32(b, 0);
    Poe32(b, 0x00FF0000); // red mask
    Poe32(b, 0x0000FF00);
    Poe32(b, 0x000000FF);
    Poe32(b, 0xFF000000); // alpha mask
    Poe32(b, 0x73524742); // 'sRGB'
    for (int i = 0; i < 9; ++i)
        Poe32(b, 0); // endpoints
    Poe32(b, 0);
    Poe32(b, 0);
    Poe32(b, 0); // gammas
    Poe32(b, 4); // LCS_GM_IMAGES
    Poe32(b, 0);
    Poe32(b, 0);
    Poe32(b, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(qAlpha(c)));
        }
    return b;
}

QImage NovoGlifo()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

const QColor kVerdeEscuro(0, 110, 0);
const QColor kVerde(40, 170, 40);
const QColor kVerdeClaro(150, 230, 150);

// Arrow pointing up: a 4 px shaft, pale in the middle, under a small head.
QImage SetaParaCima()
{
    QImage img = NovoGlifo();
    for (int y = 7; y <= 14; ++y) {
        img.setPixelColor(6, y, kVerdeEscuro);
        img.setPixelColor(7, y, kVerdeClaro);
        img.setPixelColor(8, y, kVerdeClaro);
        img.setPixelColor(9, y, kVerdeEscuro);
    }
    for (int x = 6; x <= 9; ++x)
        img.setPixelColor(x, 14, kVerdeEscuro);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kVerdeEscuro, 1));
    p.setBrush(kVerde);
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(14.5, 7.5), QPointF(1.5, 7.5)}));
    return img;
}

QImage CheckVerde()
{
    QImage img = NovoGlifo();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF marca({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
    p.setPen(QPen(kVerdeEscuro, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(marca);
    p.setPen(QPen(kVerde, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(marca);
    return img;
}

QImage XisVermelho()
{
    QImage img = NovoGlifo();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [cor, largura] : {std::pair{QColor(150, 0, 0), 3.6}, std::pair{QColor(230, 20, 20), 1.8}}) {
        p.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return img;
}

// The application's icon: the map of Brazil with a red route and a green
// check, on a rounded tile.
QImage DesenhaIcone(const Mapa& mapa, int lado)
{
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = lado / 64.0; // drawn on a 64-unit grid
    p.setPen(QPen(QColor(30, 80, 140), std::max(1.0, 1.5 * u)));
    p.setBrush(QColor(214, 232, 248));
    p.drawRoundedRect(QRectF(1.5 * u, 1.5 * u, 61 * u, 61 * u), 10 * u, 10 * u);

    // The drawing spans about 4..606 x 3..598 of the map picture.
    QTransform t;
    t.translate(6 * u, 6 * u);
    t.scale(50 * u / 603, 50 * u / 603);
    t.translate(-4, -3);
    p.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const auto& [sigla, un] : mapa)
        p.drawPath(Caminho(un));
    if (lado >= 32) {
        p.setPen(QPen(QColor(60, 60, 60), 0.7 * 603 / (50 * u)));
        p.setBrush(Qt::NoBrush);
        for (const auto& [sigla, un] : mapa)
            p.drawPath(Caminho(un));
    }
    QPolygonF rota;
    for (const char* sigla : {"RS", "SC", "PR", "SP", "MG", "BA", "PE"}) {
        const TUF uf(sigla);
        rota << QPointF(uf.Coordenada.X, uf.Coordenada.Y);
    }
    p.setPen(QPen(QColor(220, 0, 0), 2.4 * u * 603 / (50 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(rota);
    p.resetTransform();

    p.setPen(QPen(Qt::white, 1.5 * u));
    p.setBrush(QColor(40, 150, 40));
    p.drawEllipse(QPointF(17 * u, 47 * u), 12 * u, 12 * u);
    p.setPen(QPen(Qt::white, 4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(11 * u, 47.5 * u), QPointF(15.5 * u, 52 * u), QPointF(23.5 * u, 42 * u)}));
    return img;
}

QByteArray Png(const QImage& img)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "PNG"))
        Falha("cannot encode a PNG");
    return dados;
}

// A Windows icon file holding PNG images, the largest last.
QByteArray Ico(const std::vector<QByteArray>& pngs, const std::vector<int>& lados)
{
    QByteArray b;
    Poe16(b, 0);
    Poe16(b, 1);
    Poe16(b, quint16(pngs.size()));
    quint32 inicio = 6 + 16 * quint32(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        b.append(char(lados[i] >= 256 ? 0 : lados[i])).append(char(lados[i] >= 256 ? 0 : lados[i]));
        b.append(char(0)).append(char(0));
        Poe16(b, 1);
        Poe16(b, 32);
        Poe32(b, quint32(pngs[i].size()));
        Poe32(b, inicio);
        inicio += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        b.append(png);
    return b;
}

void Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        Falha("cannot write " + caminho.toStdString());
    std::printf("wrote %s (%lld bytes)\n", qPrintable(caminho), static_cast<long long>(dados.size()));
}

void GravaPrevia(QImage mapa, const QString& caminho)
{
    mapa = mapa.convertToFormat(QImage::Format_RGB32);
    QPainter p(&mapa);
    QFont fonte;
    fonte.setPointSize(11);
    fonte.setBold(true);
    p.setFont(fonte);
    p.setPen(Qt::blue);
    for (const char* sigla : SiglasDoCatalogo()) {
        const TUF uf(sigla);
        const QSizeF tam = TamanhoDoRotulo(sigla);
        p.drawText(QRectF(QPointF(uf.Coordenada.X, uf.Coordenada.Y), tam), sigla);
    }
    p.end();
    if (!mapa.save(caminho))
        Falha("cannot write " + caminho.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        Falha("usage: picturegen GEO_DIR IMAGES_DIR ICONS_DIR [PREVIEW.png]");
    const QString geo = QString::fromLocal8Bit(argv[1]);
    const QString saida = QString::fromLocal8Bit(argv[2]);
    const QString icones = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(saida);
    QDir().mkpath(icones);

    Mapa mapa = Le(geo);
    SeparaDFDeGoias(mapa);
    AmpliaDF(mapa);
    EmpurraLesteDeGoias(mapa);
    AfastaDoDF(mapa);
    ConfereDF(mapa);
    ConfereRotulos(mapa);

    const QByteArray bmp = Bmp4Bits(DesenhaMapa(mapa));
    Grava(saida + "/mapa.bmp", bmp);
    if (argc == 5)
        GravaPrevia(QImage::fromData(bmp, "BMP"), QString::fromLocal8Bit(argv[4]));
    const QImage cima = SetaParaCima();
    Grava(saida + "/setacima.bmp", Bmp32Bits(cima));
    Grava(saida + "/setabaixo.bmp", Bmp32Bits(cima.mirrored(false, true)));
    Grava(saida + "/validar.bmp", Bmp32Bits(CheckVerde()));
    Grava(saida + "/limpar.bmp", Bmp32Bits(XisVermelho()));

    const std::vector<int> lados = {16, 24, 32, 48, 64, 128, 256};
    std::vector<QByteArray> pngs;
    for (int lado : lados) {
        pngs.push_back(Png(DesenhaIcone(mapa, lado)));
        Grava(icones + QStringLiteral("/trevandor-%1.png").arg(lado), pngs.back());
    }
    Grava(icones + "/trevandor.ico", Ico(pngs, lados));
    return 0;
}
