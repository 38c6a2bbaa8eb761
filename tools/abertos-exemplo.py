#!/usr/bin/env python3
"""Writes tests/abertos/: a small made-up folder of authorised MDF-e (mdfeProc)
and their events (procEventoMDFe), one of each case the open-manifests answer
tells apart. Every name, CNPJ, CPF, plate and key here is invented.

    python3 tools/abertos-exemplo.py [PASTA]
With --muitos N --eventos M PASTA it writes N manifests and M events of the same
shapes instead (for the benchmark)."""

import os
import sys

NS = "http://www.portalfiscal.inf.br/mdfe"
CNPJ = "99999999000191"
CPF = "99999999999"


def dv(chave43):
    pesos = [2, 3, 4, 5, 6, 7, 8, 9]
    soma = sum(int(d) * pesos[i % 8] for i, d in enumerate(reversed(chave43)))
    resto = soma % 11
    return "0" if resto < 2 else str(11 - resto)


def chave(cuf, aamm, doc, serie, numero):
    base = f"{cuf}{aamm}{doc.rjust(14, '0')}58{serie:03d}{numero:09d}1{numero:08d}"
    return base + dv(base)


def manifesto(ch, *, serie, numero, uf_ini, uf_fim, percurso, placa, dh_recbto, nprot,
              tp_emit="1", cstat="100", posterior=False, cpf=False, mun_ini="4314902", mun_fim="3550308"):
    emit = f"<CPF>{CPF}</CPF>" if cpf else f"<CNPJ>{CNPJ}</CNPJ>"
    per = "".join(f"<infPercurso><UFPer>{uf}</UFPer></infPercurso>" for uf in percurso)
    post = "<indCarregaPosterior>1</indCarregaPosterior>" if posterior else ""
    motivo = "Autorizado o uso do MDF-e" if cstat == "100" else "Rejeição: Existe MDF-e não encerrado para esta placa, tipo de emitente e UF descarregamento"
    prot = f"<nProt>{nprot}</nProt>" if cstat == "100" else ""
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<mdfeProc xmlns="{NS}" versao="3.00">
  <MDFe><infMDFe versao="3.00" Id="MDFe{ch}">
    <ide><cUF>{ch[:2]}</cUF><tpAmb>2</tpAmb><tpEmit>{tp_emit}</tpEmit><mod>58</mod><serie>{serie}</serie><nMDF>{numero}</nMDF><cMDF>{ch[35:43]}</cMDF><cDV>{ch[43]}</cDV><modal>1</modal><dhEmi>{dh_recbto[:11]}07:50:00{dh_recbto[19:]}</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>teste</verProc><UFIni>{uf_ini}</UFIni><UFFim>{uf_fim}</UFFim>
      <infMunCarrega><cMunCarrega>{mun_ini}</cMunCarrega><xMunCarrega>CARGA</xMunCarrega></infMunCarrega>{per}{post}
    </ide>
    <emit>{emit}<xNome>TRANSPORTADORA FICTICIA DE TESTE</xNome></emit>
    <infModal versaoModal="3.00"><rodo><veicTracao><cInt>1</cInt><placa>{placa}</placa><tara>8000</tara><tpRod>03</tpRod><tpCar>02</tpCar><UF>{uf_ini}</UF></veicTracao></rodo></infModal>
    <infDoc><infMunDescarga><cMunDescarga>{mun_fim}</cMunDescarga><xMunDescarga>DESCARGA</xMunDescarga></infMunDescarga></infDoc>
  </infMDFe></MDFe>
  <protMDFe versao="3.00"><infProt><tpAmb>2</tpAmb><verAplic>teste</verAplic><chMDFe>{ch}</chMDFe><dhRecbto>{dh_recbto}</dhRecbto>{prot}<cStat>{cstat}</cStat><xMotivo>{motivo}</xMotivo></infProt></protMDFe>
</mdfeProc>
"""


def evento(ch, tp, *, nprot, dh_reg, nprot_evento, nseq="1", dt_enc=None, cuf="35", cmun="3550308", cstat="135"):
    if tp == "110112":
        det = f"<evEncMDFe><descEvento>Encerramento</descEvento><nProt>{nprot}</nProt><dtEnc>{dt_enc or dh_reg[:10]}</dtEnc><cUF>{cuf}</cUF><cMun>{cmun}</cMun></evEncMDFe>"
    elif tp == "110111":
        det = f"<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>{nprot}</nProt><xJust>Viagem desistida pelo cliente</xJust></evCancMDFe>"
    else:
        det = f"<evIncDFeMDFe><descEvento>Inclusao DF-e</descEvento><nProt>{nprot}</nProt><cMunCarrega>4314902</cMunCarrega><xMunCarrega>CARGA</xMunCarrega><infDoc><cMunDescarga>4314902</cMunDescarga><xMunDescarga>DESCARGA</xMunDescarga><chNFe>{ch[:20]}550010000000011000000010</chNFe></infDoc></evIncDFeMDFe>"
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<procEventoMDFe xmlns="{NS}" versao="3.00">
  <eventoMDFe versao="3.00"><infEvento Id="ID{tp}{ch}{int(nseq):02d}">
    <cOrgao>{ch[:2]}</cOrgao><tpAmb>2</tpAmb><CNPJ>{CNPJ}</CNPJ><chMDFe>{ch}</chMDFe><dhEvento>{dh_reg}</dhEvento><tpEvento>{tp}</tpEvento><nSeqEvento>{nseq}</nSeqEvento>
    <detEvento versaoEvento="3.00">{det}</detEvento>
  </infEvento></eventoMDFe>
  <retEventoMDFe versao="3.00"><infEvento><tpAmb>2</tpAmb><verAplic>teste</verAplic><cOrgao>{ch[:2]}</cOrgao><cStat>{cstat}</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>{ch}</chMDFe><tpEvento>{tp}</tpEvento><nSeqEvento>{nseq}</nSeqEvento><dhRegEvento>{dh_reg}</dhRegEvento><nProt>{nprot_evento}</nProt></infEvento></retEventoMDFe>
</procEventoMDFe>
"""


def exemplo(pasta):
    arquivos = {}
    k = {n: chave("43", "2611", CNPJ, 1, n) for n in range(1, 10)}
    p = {n: f"94326000000{n:04d}" for n in range(1, 10)}
    # Open for 36 days, two units of route: blocks 462 and 686.
    arquivos["a-aberto-ha-36-dias.xml"] = manifesto(k[1], serie=1, numero=1, uf_ini="RS", uf_fim="SP", percurso=["SC", "PR"],
                                                    placa="TST1A23", dh_recbto="2026-11-10T08:00:00-03:00", nprot=p[1])
    # Closed.
    arquivos["b-encerrado.xml"] = manifesto(k[2], serie=1, numero=2, uf_ini="RS", uf_fim="SP", percurso=["SC", "PR"],
                                            placa="TST2B34", dh_recbto="2026-11-20T08:00:00-03:00", nprot=p[2])
    arquivos["b-encerramento.xml"] = evento(k[2], "110112", nprot=p[2], dh_reg="2026-11-22T18:00:00-03:00",
                                            nprot_evento="943260000010002")
    # Cancelled.
    arquivos["c-cancelado.xml"] = manifesto(k[3], serie=1, numero=3, uf_ini="RS", uf_fim="SC", percurso=[],
                                            placa="TST3C45", dh_recbto="2026-12-01T09:00:00-03:00", nprot=p[3])
    arquivos["c-cancelamento.xml"] = evento(k[3], "110111", nprot=p[3], dh_reg="2026-12-01T11:00:00-03:00",
                                            nprot_evento="943260000010003")
    # Closed twice: the second closing contradicts the first.
    arquivos["d-encerrado-duas-vezes.xml"] = manifesto(k[4], serie=1, numero=4, uf_ini="RS", uf_fim="SP", percurso=["SC", "PR"],
                                                       placa="TST4D56", dh_recbto="2026-12-02T08:00:00-03:00", nprot=p[4])
    arquivos["d-encerramento.xml"] = evento(k[4], "110112", nprot=p[4], dh_reg="2026-12-04T18:00:00-03:00",
                                            nprot_evento="943260000010004")
    arquivos["d-encerramento-de-novo.xml"] = evento(k[4], "110112", nprot=p[4], dh_reg="2026-12-05T09:00:00-03:00",
                                                    nprot_evento="943260000010014")
    # A closing with another protocol: it closes nothing.
    arquivos["e-aberto-protocolo-errado.xml"] = manifesto(k[5], serie=1, numero=5, uf_ini="RS", uf_fim="PR", percurso=["SC"],
                                                          placa="TST1A23", dh_recbto="2026-12-08T08:00:00-03:00", nprot=p[5])
    arquivos["e-encerramento-outro-protocolo.xml"] = evento(k[5], "110112", nprot="943260000099999",
                                                            dh_reg="2026-12-09T18:00:00-03:00", cuf="41", cmun="4106902",
                                                            nprot_evento="943260000010005")
    # An event of a manifest not in the folder.
    arquivos["f-encerramento-de-outra-pasta.xml"] = evento(chave("43", "2611", CNPJ, 1, 99), "110112", nprot="943260000000099",
                                                           dh_reg="2026-12-10T18:00:00-03:00", nprot_evento="943260000010099")
    # Rejected by the authority.
    arquivos["g-rejeitado.xml"] = manifesto(k[7], serie=1, numero=7, uf_ini="RS", uf_fim="SP", percurso=["SC", "PR"],
                                            placa="TST1A23", dh_recbto="2026-12-10T08:00:00-03:00", nprot="", cstat="611")
    # Later loading, no document included for 11 days: 712 (and 462).
    arquivos["h-carregamento-posterior.xml"] = manifesto(k[8], serie=1, numero=8, uf_ini="RS", uf_fim="RS", percurso=[],
                                                         placa="TST8H90", dh_recbto="2026-12-05T08:00:00-03:00", nprot=p[8],
                                                         tp_emit="2", posterior=True, mun_fim="4314902")
    # Recent, of a person (CPF): open, blocking nothing yet.
    arquivos["i-recente-cpf.xml"] = manifesto(chave("43", "2612", CPF, 1, 9), serie=1, numero=9, uf_ini="RS", uf_fim="SC",
                                              percurso=[], placa="TST9I01", dh_recbto="2026-12-14T08:00:00-03:00",
                                              nprot=p[9], cpf=True, mun_fim="4205407")
    arquivos["j-outro-documento.xml"] = '<?xml version="1.0"?>\n<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe"/>\n'
    os.makedirs(pasta, exist_ok=True)
    for nome, texto in arquivos.items():
        with open(os.path.join(pasta, nome), "w", encoding="utf-8", newline="\n") as f:
            f.write(texto)


def muitos(pasta, n, m):
    """n manifests over 120 days, and m events: a closing for each of the
    first two thirds, the rest inclusions and cancellations."""
    os.makedirs(pasta, exist_ok=True)
    for i in range(n):
        dia = 1 + i % 28
        mes = 8 + (i // 28) % 4
        ch = chave("43", f"26{mes:02d}", CNPJ, 1 + i // 999999999, i + 1)
        sub = os.path.join(pasta, f"{i // 1000:03d}")
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"m{i:06d}.xml"), "w", encoding="utf-8") as f:
            f.write(manifesto(ch, serie=1, numero=i + 1, uf_ini="RS", uf_fim="SP", percurso=["SC", "PR"],
                              placa=f"TST{i % 10}A{i % 100:02d}", dh_recbto=f"2026-{mes:02d}-{dia:02d}T08:00:00-03:00",
                              nprot=f"9{i:014d}"))
        if i < m:
            tipos = ["110112", "110112", "110115"]
            tp = tipos[i % 3] if i < n else "110111"
            with open(os.path.join(sub, f"e{i:06d}.xml"), "w", encoding="utf-8") as f:
                f.write(evento(ch, tp, nprot=f"9{i:014d}", dh_reg=f"2026-{mes:02d}-{dia:02d}T18:00:00-03:00",
                               nprot_evento=f"8{i:014d}"))
    for j in range(n, m):
        i = j - n
        ch = chave("43", f"26{8 + (i // 28) % 4:02d}", CNPJ, 1 + i // 999999999, i + 1)
        sub = os.path.join(pasta, f"{i // 1000:03d}")
        with open(os.path.join(sub, f"c{i:06d}.xml"), "w", encoding="utf-8") as f:
            f.write(evento(ch, "110111", nprot=f"9{i:014d}", dh_reg="2026-12-01T18:00:00-03:00",
                           nprot_evento=f"7{i:014d}"))


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--muitos"]:
        muitos(args[4], int(args[1]), int(args[3]))
    else:
        exemplo(args[0] if args else os.path.join(os.path.dirname(__file__), "..", "tests", "abertos"))
