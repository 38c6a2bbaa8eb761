// What the page needs beyond the C interface: where each unit lies on the
// map picture, for drawing a route as the window draws it.

#include "catalog/uUFClass.h"
#include "print/TextoJson.h"

#include <emscripten/emscripten.h>

#include <string>

extern "C" {

// [{"sigla":"AC","x":60,"y":220},…] in catalog order; static, never freed.
EMSCRIPTEN_KEEPALIVE const char* trv_web_unidades()
{
    static const std::string json = [] {
        std::string s = "[";
        for (const char* sigla : SiglasDoCatalogo()) {
            const TUF uf(sigla);
            s += s.size() > 1 ? ",{\"sigla\":" : "{\"sigla\":";
            AcrescentaTextoJson(s, sigla);
            s += ",\"x\":" + std::to_string(uf.Coordenada.X) + ",\"y\":" + std::to_string(uf.Coordenada.Y) + "}";
        }
        return s + "]";
    }();
    return json.c_str();
}

} // extern "C"
