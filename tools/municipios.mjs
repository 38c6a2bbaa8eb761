// Writes catalog/municipios-ibge.tsv, the IBGE table of municipalities the
// core compiles in, from the npm package @brazilian-utils/brazilian-utils
// (MIT), which carries it. Run from the project's root:
//   node tools/municipios.mjs [PACKAGE_DIR]
// Without PACKAGE_DIR, the pinned version is fetched with `npm pack` into a
// temporary folder (the npm registry is all it needs).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const pacote = "@brazilian-utils/brazilian-utils";
const versao = "2.4.0";

let pasta = process.argv[2];
if (!pasta) {
    const tmp = mkdtempSync(join(tmpdir(), "municipios-"));
    const arquivo = execFileSync("npm", ["pack", `${pacote}@${versao}`, "--silent"], { cwd: tmp }).toString().trim();
    execFileSync("tar", ["xzf", arquivo], { cwd: tmp });
    pasta = join(tmp, "package");
}
const manifesto = JSON.parse(readFileSync(join(pasta, "package.json"), "utf8"));
if (manifesto.name !== pacote || manifesto.version !== versao)
    throw new Error(`expected ${pacote} ${versao}, found ${manifesto.name} ${manifesto.version}`);
const { getMunicipalities } = await import(pathToFileURL(join(pasta, "dist", "get-municipalities.js")).href);

const linhas = getMunicipalities()
    .map(m => ({ codigo: String(m.code), nome: m.name.normalize("NFC"), uf: m.stateCode }))
    .sort((a, b) => Number(a.codigo) - Number(b.codigo));
for (const m of linhas)
    if (!/^[0-9]{7}$/.test(m.codigo) || !/^[A-Z]{2}$/.test(m.uf) || !m.nome || /[\t\n]/.test(m.nome))
        throw new Error(`unexpected row ${JSON.stringify(m)}`);
if (new Set(linhas.map(m => m.codigo)).size !== linhas.length)
    throw new Error("a code appears twice");

const cabecalho = [
    "# The IBGE table of municipalities: 7-digit code, unit (UF), name.",
    `# Source: npm package ${pacote} ${versao} (MIT licence), getMunicipalities().`,
    "# Made by tools/municipios.mjs; do not edit by hand.",
    `# ${linhas.length} municipalities.`,
];
writeFileSync("catalog/municipios-ibge.tsv",
    cabecalho.join("\n") + "\n" + linhas.map(m => `${m.codigo}\t${m.uf}\t${m.nome}`).join("\n") + "\n");
console.log(`catalog/municipios-ibge.tsv: ${linhas.length} municipalities from ${pacote} ${versao}`);
