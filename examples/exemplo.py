"""libtrevandor-percurso from Python, with ctypes: a broken route, a valid
one, the shortest routes (asking for the answer's length first), one MDF-e,
the manifests of a load from its towns.

    python3 exemplo.py [PATH_TO_THE_LIBRARY]
"""
import ctypes
import ctypes.util
import sys

caminho = sys.argv[1] if len(sys.argv) > 1 else ctypes.util.find_library("trevandor-percurso")
lib = ctypes.CDLL(caminho)  # on 32-bit Windows: ctypes.WinDLL (stdcall)

lib.trv_verifica.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p),
                             ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t]
lib.trv_verifica.restype = ctypes.c_int
lib.trv_sugere.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
lib.trv_sugere.restype = ctypes.c_int
lib.trv_avalia_mdfe.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t]
lib.trv_avalia_mdfe.restype = ctypes.c_int
lib.trv_monta.argtypes = [ctypes.POINTER(ctypes.c_char_p), ctypes.c_size_t, ctypes.POINTER(ctypes.c_char_p),
                          ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t]
lib.trv_monta.restype = ctypes.c_int
lib.trv_versao.restype = ctypes.c_char_p


def lista(textos):
    return (ctypes.c_char_p * len(textos))(*[t.encode() for t in textos])


def verifica(ini, fim, percurso):
    rota = lista(percurso)
    msg = ctypes.create_string_buffer(256)
    codigo = lib.trv_verifica(ini.encode(), fim.encode(), rota, len(percurso), msg, len(msg))
    return codigo, msg.value.decode()


def resposta(funcao, *args):
    """Calls funcao twice, as with snprintf: first for the length."""
    n = funcao(*args, None, 0)
    buf = ctypes.create_string_buffer(n + 1)
    funcao(*args, buf, len(buf))
    return buf.value.decode()


print("verifica RS MG SC PR RJ: %d %s" % verifica("RS", "MG", ["SC", "PR", "RJ"]))
print("verifica RS SP SC PR: %d %s" % verifica("RS", "SP", ["SC", "PR"]))
print("sugere RS MG: " + resposta(lib.trv_sugere, b"RS", b"MG"))
mdfe = (b'<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe><ide><modal>1</modal>'
        b'<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>'
        b'</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>'
        b'</infMDFe></MDFe>')
print("avalia: " + resposta(lib.trv_avalia_mdfe, mdfe, len(mdfe)))
print("monta: " + resposta(lib.trv_monta, lista(["Porto Alegre/RS"]), 1, lista(["Curitiba/PR", "3550308"]), 2))
# A name five towns share: its own code (-7), the candidates in the answer.
buf = ctypes.create_string_buffer(4096)
if lib.trv_monta(lista(["Porto Alegre/RS"]), 1, lista(["Bom Jesus"]), 1, buf, len(buf)) == -7:
    print("monta Bom Jesus: " + buf.value.decode())
print("versao: " + lib.trv_versao().decode())
