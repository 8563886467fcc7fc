#!/usr/bin/env python3
"""Crossword level generator and checker.

Each level is a list of (word, clue) pairs. The generator looks for a clean,
connected layout of the words on the 9 x 7 board (index = 9 * row + column):
every word after the first crosses a word already placed, crossing words agree
on the shared letter, no two words overlap in the same direction and no word
touches another side by side or end to end. It then centres the layout and
writes assets/content/crossword.json.

Usage:
    python3 tools/content/gen_crossword.py            # generate, then check
    python3 tools/content/gen_crossword.py --check    # only check the JSON

The checker also reads the Bible selection (shared/bible/blivre-selection.json)
when it is present: a clue must end with a reference in parentheses; when the
chapter is in the selection the verse must exist and carry no "flag", and a
fill-in clue ("___") must, with the answer put back, be word for word a part of
that verse. No clue may name an answer of its own level (its own answer or
another one) as a whole word, accents and case folded: "Jacó" in a clue gives
away JACÓ, "campo" does not give away PÓ.
"""

import json
import os
import random
import re
import sys
import unicodedata

COLS, ROWS = 9, 7
CELLS = COLS * ROWS
MAX_WORD = 11
WORD_CHARS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÀÂÃÉÊÍÓÔÕÚÇ")

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(REPO, "assets", "content", "crossword.json")
BIBLE_CANDIDATES = [
    os.path.join(REPO, "..", "shared", "bible", "blivre-selection.json"),
    "/work/shared/bible/blivre-selection.json",
]

# Levels, easiest first. Each entry: (word, clue).
LEVELS = [
    [  # 1
        ("ARCA", "Noé a fez de madeira de gôfer (Gênesis 6:14)."),
        ("CAM", "Um dos três filhos de Noé, irmão de Sem e de Jafé (Gênesis 6:10)."),
    ],
    [  # 2
        ("ADÃO", "Deu nome a todos os animais e aves (Gênesis 2:20)."),
        ("ÉDEN", "Lugar do jardim que Deus plantou ao oriente (Gênesis 2:8)."),
        ("COSTELA", "O SENHOR Deus a tomou do homem e dela fez a mulher (Gênesis 2:22)."),
    ],
    [  # 3
        ("SAL", "Vós sois o ___ da terra (Mateus 5:13)."),
        ("LUZ", "Vós sois a ___ do mundo (Mateus 5:14)."),
        ("PAZ", "Faz parte do fruto do Espírito, com o amor e a alegria (Gálatas 5:22)."),
    ],
    [  # 4
        ("DAVI", "Jovem que venceu o gigante filisteu (1 Samuel 17:50)."),
        ("SAUL", "Rei que vestiu o jovem com suas roupas e um capacete de bronze (1 Samuel 17:38)."),
        ("FUNDA", "Com ela o jovem pastor atirou a pedra contra o filisteu (1 Samuel 17:49)."),
    ],
    [  # 5
        ("JACÓ", "Sonhou com uma escada que chegava ao céu (Gênesis 28:12)."),
        ("ESAÚ", "Vendeu a primogenitura por um guisado de lentilhas (Gênesis 25:33-34)."),
        ("ISAQUE", "Pela fé, abençoou os filhos quanto às coisas futuras (Hebreus 11:20)."),
    ],
    [  # 6
        ("MOISÉS", "Estendeu a mão, e um forte vento oriental dividiu as águas (Êxodo 14:21)."),
        ("MAR", "Israel passou por ele em seco, com as águas como muro (Êxodo 14:22)."),
        ("FARAÓ", "Rei do Egito que perseguiu os filhos de Israel (Êxodo 14:8)."),
    ],
    [  # 7
        ("PEDRO", "Tradução de Cefas, o nome que Jesus deu a Simão (João 1:42)."),
        ("ANDRÉ", "Irmão de Simão, seguiu Jesus depois de ouvir João (João 1:40)."),
        ("FILIPE", "Era de Betsaida e ouviu de Jesus: Segue-me (João 1:43-44)."),
    ],
    [  # 8
        ("NOÉ", "Homem justo que andava com Deus (Gênesis 6:9)."),
        ("JAFÉ", "Irmão de Cam, o último dos três citados (Gênesis 6:10)."),
        ("JANELA", "Deus mandou fazê-la na arca, a um côvado de elevação (Gênesis 6:16)."),
        ("SEM", "Irmão de Cam, o primeiro dos três citados (Gênesis 6:10)."),
    ],
    [  # 9
        ("JESUS", "Nome dado ao menino quando se completaram os oito dias (Lucas 2:21)."),
        ("JOSÉ", "Subiu da Galileia à cidade de Davi para se registrar com Maria (Lucas 2:4-5)."),
        ("BELÉM", "A cidade de Davi, na Judeia (Lucas 2:4)."),
        ("PASTORES", "Vigiavam o rebanho no campo durante a noite (Lucas 2:8)."),
    ],
    [  # 10
        ("LÁZARO", "Jesus o amava, e também as suas duas irmãs (João 11:5)."),
        ("MARTA", "Irmã que saiu ao encontro de Jesus (João 11:20)."),
        ("MARIA", "Irmã que ficou sentada em casa quando Jesus chegou (João 11:20)."),
        ("BETÂNIA", "Aldeia a quase quinze estádios de Jerusalém (João 11:18)."),
    ],
    [  # 11
        ("ABRAÃO", "Deus o provou e ele respondeu: Eis-me aqui (Gênesis 22:1)."),
        ("MORIÁ", "Terra onde Deus mandou oferecer Isaque em holocausto (Gênesis 22:2)."),
        ("CARNEIRO", "Preso pelos chifres num arbusto, foi oferecido no lugar de Isaque (Gênesis 22:13)."),
        ("LENHA", "O pai a pôs sobre Isaque, seu filho, para o holocausto (Gênesis 22:6)."),
    ],
    [  # 12
        ("GOLIAS", "Gigante filisteu de Gate (1 Samuel 17:4)."),
        ("JESSÉ", "Pai de Davi, de Belém de Judá (1 Samuel 17:12)."),
        ("ELIABE", "O irmão mais velho, que se acendeu em ira contra Davi (1 Samuel 17:28)."),
        ("PEDRA", "Ficou fincada na testa do filisteu (1 Samuel 17:49)."),
    ],
    [  # 13
        ("AMOR", "Deus é ___ (1 João 4:8)."),
        ("ALEGRIA", "Vos dou notícias de grande ___ (Lucas 2:10)."),
        ("BONDADE", "Certamente o bem e a ___ me seguirão (Salmos 23:6)."),
        ("MANSIDÃO", "Faz parte do fruto do Espírito, com o domínio próprio (Gálatas 5:23)."),
    ],
    [  # 14
        ("ESPERANÇA", "Continua com a fé e o amor (1 Coríntios 13:13)."),
        ("PROFECIA", "Dom que, sem amor, de nada vale (1 Coríntios 13:2)."),
        ("ESPELHO", "Agora vemos por ___ em enigma (1 Coríntios 13:12)."),
        ("MENINO", "Quando eu era ___, falava como ___ (1 Coríntios 13:11)."),
    ],
    [  # 15
        ("JONAS", "Esteve três dias e três noites no ventre do grande peixe (Mateus 12:40)."),
        ("DANIEL", "Profeta que Jesus citou ao falar da abominação da desolação (Mateus 24:15)."),
        ("ELIAS", "Subiu ao céu num redemoinho (2 Reis 2:11)."),
        ("SANSÃO", "Juiz que perdeu a força quando lhe cortaram o cabelo (Juízes 16:19)."),
        ("RUTE", "Boaz gerou dela a Obede, avô do rei Davi (Mateus 1:5-6)."),
    ],
    [  # 16
        ("PASTOR", "O SENHOR é meu ___, nada me faltará (Salmos 23:1)."),
        ("CAJADO", "Davi o tomou na mão e escolheu cinco pedras lisas do ribeiro (1 Samuel 17:40)."),
        ("CÁLICE", "Meu ___ transborda (Salmos 23:5)."),
        ("AZEITE", "Unges a minha cabeça com ___ (Salmos 23:5)."),
        ("MESA", "Tu preparas uma ___ diante de mim (Salmos 23:5)."),
        ("VARA", "A de Arão brotou, floresceu e deu amêndoas (Números 17:8)."),
    ],
    [  # 17
        ("OVELHA", "O pastor deixou as noventa e nove para buscá-la (Lucas 15:4)."),
        ("MOEDA", "A mulher varreu a casa até achá-la (Lucas 15:8)."),
        ("ANEL", "O pai mandou pô-lo na mão do filho que voltou (Lucas 15:22)."),
        ("PORCOS", "O filho mais jovem foi mandado alimentá-los (Lucas 15:15)."),
        ("BEZERRO", "Engordado, foi morto para a festa (Lucas 15:23)."),
    ],
    [  # 18
        ("CORDEIRO", "Eis o ___ de Deus, que tira o pecado do mundo (João 1:29)."),
        ("POMBA", "Como ela o Espírito desceu do céu (João 1:32)."),
        ("NATANAEL", "Jesus o viu debaixo da figueira (João 1:48)."),
        ("RABI", "Palavra que, traduzida, quer dizer Mestre (João 1:38)."),
        ("CEFAS", "Nome que Jesus deu a Simão, filho de Jonas (João 1:42)."),
    ],
    [  # 19
        ("ABEL", "Ofereceu a Deus melhor sacrifício do que Caim (Hebreus 11:4)."),
        ("ENOQUE", "Foi transportado para não experimentar a morte (Hebreus 11:5)."),
        ("SARA", "Deu à luz já em idade avançada (Hebreus 11:11)."),
        ("RAABE", "Acolheu em paz os espias (Hebreus 11:31)."),
        ("JERICÓ", "Seus muros caíram depois de rodeados por sete dias (Hebreus 11:30)."),
    ],
    [  # 20
        ("MAGOS", "Vieram do oriente a Jerusalém (Mateus 2:1)."),
        ("ESTRELA", "Os sábios do oriente a viram e vieram adorar o rei (Mateus 2:2)."),
        ("HERODES", "Era o rei quando Jesus nasceu em Belém (Mateus 2:1)."),
        ("INCENSO", "O segundo dos três presentes oferecidos ao menino (Mateus 2:11)."),
        ("MIRRA", "O terceiro dos três presentes oferecidos ao menino (Mateus 2:11)."),
        ("EGITO", "José fugiu para lá com o menino e sua mãe (Mateus 2:14)."),
    ],
    [  # 21
        ("SARÇA", "Ardia no fogo e não se consumia (Êxodo 3:2)."),
        ("MANÁ", "Nome que Israel deu ao pão do deserto (Êxodo 16:31)."),
        ("SINAI", "Monte onde Deus acabou de falar com Moisés (Êxodo 31:18)."),
        ("TÁBUAS", "Eram de pedra, escritas pelo dedo de Deus (Êxodo 31:18)."),
        ("ARÃO", "O levita, irmão de Moisés (Êxodo 4:14)."),
        ("MIRIÃ", "A profetisa que tomou o tamborim e cantou ao SENHOR (Êxodo 15:20-21)."),
    ],
    [  # 22
        ("MADALENA", "Maria que foi ver o sepulcro no primeiro dia da semana (Mateus 28:1)."),
        ("TERREMOTO", "Houve um grande ___ (Mateus 28:2)."),
        ("ANJO", "Moveu a pedra da entrada e sentou-se sobre ela (Mateus 28:2)."),
        ("GUARDAS", "De medo tremeram muito e ficaram como mortos (Mateus 28:4)."),
        ("NEVE", "A roupa de quem desceu do céu era branca como ela (Mateus 28:3)."),
    ],
    [  # 23
        ("TREVAS", "Deus as separou da luz (Gênesis 1:4)."),
        ("PEIXES", "O ser humano devia dominá-los no mar (Gênesis 1:26)."),
        ("AVES", "Voam sobre a terra, na expansão dos céus (Gênesis 1:20)."),
        ("ERVA", "Verde, dá semente, e a terra a produziu (Gênesis 1:12)."),
        ("SEXTO", "O dia em que Deus viu que tudo era bom em grande maneira (Gênesis 1:31)."),
        ("LUMINARES", "Deus fez dois grandes: o maior para o dia e o menor para a noite (Gênesis 1:16)."),
    ],
    [  # 24
        ("LÍRIOS", "Crescem no campo e não trabalham nem fiam (Mateus 6:28)."),
        ("SALOMÃO", "Nem ele, em toda a sua glória, se vestiu como um lírio (Mateus 6:29)."),
        ("TRAÇA", "No céu nem ela nem a ferrugem gastam (Mateus 6:20)."),
        ("ROCHA", "O homem prudente construiu sua casa sobre ela (Mateus 7:24)."),
        ("AREIA", "O homem tolo construiu sua casa sobre ela (Mateus 7:26)."),
        ("LOBOS", "Os falsos profetas, por dentro, são como eles, vorazes (Mateus 7:15)."),
    ],
    [  # 25
        ("TOMÉ", "Discípulo chamado o Dídimo (João 11:16)."),
        ("CAIFÁS", "Sumo sacerdote daquele ano (João 11:49)."),
        ("EFRAIM", "Cidade junto ao deserto para onde Jesus se retirou (João 11:54)."),
        ("LENÇO", "Envolvia o rosto de Lázaro quando ele saiu (João 11:44)."),
        ("CAVERNA", "Era a sepultura de Lázaro, com uma pedra posta sobre ela (João 11:38)."),
    ],
    [  # 26
        ("ZAQUEU", "Chefe dos publicanos que subiu numa árvore para ver Jesus (Lucas 19:2-4)."),
        ("SAULO", "Foi cercado por uma luz do céu no caminho (Atos 9:3)."),
        ("DAMASCO", "Cidade de que o perseguidor se aproximava quando viu a luz (Atos 9:3)."),
        ("PILATOS", "Lavou as mãos diante da multidão (Mateus 27:24)."),
        ("JUDAS", "Entregou Jesus por trinta moedas de prata (Mateus 26:15)."),
    ],
    [  # 27
        ("QUIRINO", "Era governador quando se fez o primeiro censo (Lucas 2:2)."),
        ("SÍRIA", "Por toda ela correu a fama de Jesus (Mateus 4:24)."),
        ("PANOS", "Maria envolveu neles o filho primogênito (Lucas 2:7)."),
        ("SIMEÃO", "Homem justo e devoto que esperava a consolação de Israel (Lucas 2:25)."),
        ("TEMPLO", "Ali o menino de doze anos foi achado entre os mestres (Lucas 2:46)."),
        ("PÁSCOA", "Festa para a qual os pais de Jesus iam a Jerusalém todos os anos (Lucas 2:41)."),
    ],
    [  # 28
        ("SERPENTE", "Era mais astuta que todos os animais do campo (Gênesis 3:1)."),
        ("QUERUBINS", "Guardavam o caminho da árvore da vida (Gênesis 3:24)."),
        ("CARDOS", "A terra os produziria, e também espinhos (Gênesis 3:18)."),
        ("SUOR", "No ___ do teu rosto comerás o pão (Gênesis 3:19)."),
        ("TÚNICAS", "Deus as fez de peles e vestiu o homem e a mulher (Gênesis 3:21)."),
        ("PÓ", "Porque ___ és, e ao ___ voltarás (Gênesis 3:19)."),
    ],
    [  # 29
        ("LEÃO", "Sansão o despedaçou como a um cabrito (Juízes 14:6)."),
        ("URSO", "A segunda fera que Daniel viu era semelhante a ele (Daniel 7:5)."),
        ("ÁGUIAS", "Os que confiam no SENHOR subirão com asas como elas (Isaías 40:31)."),
        ("ASNO", "Abraão o preparou de manhã muito cedo (Gênesis 22:3)."),
        ("CORVO", "Noé o soltou pela janela da arca (Gênesis 8:6-7)."),
        ("CAMELO", "Passa mais facilmente pelo fundo de uma agulha do que um rico entra no Reino (Mateus 19:24)."),
    ],
    [  # 30
        ("DESERTO", "Lá o pastor deixa as noventa e nove e vai em busca da perdida (Lucas 15:4)."),
        ("NUM", "Pai de Josué (Josué 1:1)."),
        ("JORDÃO", "Rio que Josué devia passar com todo o povo (Josué 1:2)."),
        ("LÍBANO", "Com o grande rio Eufrates, marcava o termo da terra prometida (Josué 1:4)."),
        ("LIVRO", "O ___ desta lei nunca se apartará de tua boca (Josué 1:8)."),
        ("MANASSÉS", "Sua meia tribo ouviu Josué com os rubenitas e os gaditas (Josué 1:12)."),
    ],
    [  # 31
        ("TIGRE", "O terceiro rio do Éden, que vai diante da Assíria (Gênesis 2:14)."),
        ("EUFRATES", "O quarto rio que saía do Éden (Gênesis 2:14)."),
        ("PISOM", "Rio que cerca toda a terra de Havilá (Gênesis 2:11)."),
        ("GIOM", "O segundo rio que saía do Éden (Gênesis 2:13)."),
        ("OURO", "Havia na terra de Havilá, e era bom (Gênesis 2:12)."),
        ("ÔNIX", "Pedra que havia na terra de Havilá, com o bdélio (Gênesis 2:12)."),
        ("CUXE", "Terra que o segundo rio do Éden rodeia (Gênesis 2:13)."),
    ],
    [  # 32
        ("BERSEBA", "Onde Abraão habitou depois do monte (Gênesis 22:19)."),
        ("REBECA", "Tornou-se mulher de Isaque, que a amou (Gênesis 24:67)."),
        ("BETUEL", "O último dos oito filhos do irmão de Abraão (Gênesis 22:22-23)."),
        ("NAOR", "Irmão de Abraão (Gênesis 22:23)."),
        ("MILCA", "Deu à luz oito filhos ao irmão de Abraão (Gênesis 22:23)."),
        ("UZ", "O primogênito do irmão de Abraão (Gênesis 22:21)."),
    ],
    [  # 33
        ("ABNER", "General do exército de Saul (1 Samuel 17:55)."),
        ("GATE", "Cidade do filisteu Golias (1 Samuel 17:4)."),
        ("ELÁ", "Vale onde Saul e Israel acamparam (1 Samuel 17:2)."),
        ("SOCÓ", "Lugar de Judá onde os filisteus se juntaram (1 Samuel 17:1)."),
        ("AZECA", "Os filisteus acamparam perto dela, em Efes-Damim (1 Samuel 17:1)."),
        ("SAMÁ", "O terceiro filho de Jessé (1 Samuel 17:13)."),
        ("ABINADABE", "O segundo filho de Jessé (1 Samuel 17:13)."),
    ],
    [  # 34
        ("ESCUDO", "O da fé apaga as flechas inflamadas do maligno (Efésios 6:16)."),
        ("ESPADA", "A do Espírito é a palavra de Deus (Efésios 6:17)."),
        ("CAPACETE", "Pegai também o da salvação (Efésios 6:17)."),
        ("COURAÇA", "Vestidos com a da justiça (Efésios 6:14)."),
        ("VERDADE", "O cinturão dela envolve a cintura (Efésios 6:14)."),
        ("ARMADURA", "Revesti-vos de toda a ___ de Deus (Efésios 6:11)."),
    ],
    [  # 35
        ("JASPE", "O primeiro fundamento do muro da nova Jerusalém (Apocalipse 21:19)."),
        ("SAFIRA", "O segundo fundamento do muro (Apocalipse 21:19)."),
        ("ESMERALDA", "O quarto fundamento do muro (Apocalipse 21:19)."),
        ("AMETISTA", "O décimo segundo fundamento do muro (Apocalipse 21:20)."),
        ("BERILO", "O oitavo fundamento do muro (Apocalipse 21:20)."),
        ("JACINTO", "O décimo primeiro fundamento do muro (Apocalipse 21:20)."),
    ],
]


def nfc(s):
    return unicodedata.normalize("NFC", s)


# ---------------------------------------------------------------- layout

def cells_of(word, r, c, vertical):
    dr, dc = (1, 0) if vertical else (0, 1)
    return [(r + k * dr, c + k * dc) for k in range(len(word))]


class Layout:
    def __init__(self):
        self.grid = {}   # (r, c) -> letter
        self.dirs = {}   # (r, c) -> set of directions (True = vertical)
        self.words = []  # (word, r, c, vertical)

    def bbox(self, extra=()):
        pts = list(self.grid) + list(extra)
        rs = [p[0] for p in pts]
        cs = [p[1] for p in pts]
        return min(rs), max(rs), min(cs), max(cs)

    def fits(self, word, r, c, vertical):
        """Crossings made by the placement, or -1 when it is not allowed."""
        cells = cells_of(word, r, c, vertical)
        r0, r1, c0, c1 = self.bbox(cells)
        if r1 - r0 + 1 > ROWS or c1 - c0 + 1 > COLS:
            return -1
        dr, dc = (1, 0) if vertical else (0, 1)
        before = (r - dr, c - dc)
        after = (cells[-1][0] + dr, cells[-1][1] + dc)
        if before in self.grid or after in self.grid:
            return -1
        crossings = 0
        for k, cell in enumerate(cells):
            if cell in self.grid:
                if self.grid[cell] != word[k] or vertical in self.dirs[cell]:
                    return -1
                crossings += 1
            else:
                side = [(cell[0] + dc, cell[1] + dr), (cell[0] - dc, cell[1] - dr)]
                if any(s in self.grid for s in side):
                    return -1
        return crossings

    def place(self, word, r, c, vertical):
        added = []
        for k, cell in enumerate(cells_of(word, r, c, vertical)):
            if cell not in self.grid:
                self.grid[cell] = word[k]
                self.dirs[cell] = set()
                added.append(cell)
            self.dirs[cell].add(vertical)
        self.words.append((word, r, c, vertical))
        return added

    def remove(self, added):
        word, r, c, vertical = self.words.pop()
        for cell in cells_of(word, r, c, vertical):
            self.dirs[cell].discard(vertical)
        for cell in added:
            del self.grid[cell]
            del self.dirs[cell]


def candidates(layout, word):
    out = []
    for (pw, pr, pc, pv) in layout.words:
        for i, ch in enumerate(pw):
            for j, wc in enumerate(word):
                if wc != ch:
                    continue
                cr, cc = (pr + i, pc) if pv else (pr, pc + i)
                v = not pv
                r, c = (cr - j, cc) if v else (cr, cc - j)
                n = layout.fits(word, r, c, v)
                if n > 0:
                    out.append((n, r, c, v))
    return list(set(out))


def search(words, rng, max_nodes=200000, max_solutions=300):
    """Depth-first search for clean connected layouts; returns the best one."""
    best = [None, None]
    nodes = [0]
    solutions = [0]

    def score(layout):
        crossings = sum(1 for d in layout.dirs.values() if len(d) == 2)
        r0, r1, c0, c1 = layout.bbox()
        area = (r1 - r0 + 1) * (c1 - c0 + 1)
        return (crossings, -area)

    def rec(layout, remaining):
        nodes[0] += 1
        if nodes[0] > max_nodes or solutions[0] >= max_solutions:
            return
        if not remaining:
            solutions[0] += 1
            s = score(layout)
            if best[0] is None or s > best[0]:
                best[0] = s
                best[1] = list(layout.words)
            return
        # Most constrained word first: the one with the fewest placements.
        options = []
        for w in remaining:
            cands = candidates(layout, w)
            if cands:
                options.append((len(cands), w, cands))
        if not options:
            return
        # Most constrained word first; the others are tried next, since a word
        # may have to wait for a word it crosses.
        options.sort(key=lambda t: (t[0], -len(t[1])))
        for _, w, cands in options:
            rng.shuffle(cands)
            cands.sort(key=lambda t: -t[0])
            rest = list(remaining)
            rest.remove(w)
            for n, r, c, v in cands:
                added = layout.place(w, r, c, v)
                rec(layout, rest)
                layout.remove(added)
                if nodes[0] > max_nodes or solutions[0] >= max_solutions:
                    return

    first = max(words, key=len)
    others = [w for w in words if w is not first]
    for vertical in (False, True):
        if vertical and len(first) > ROWS:
            continue
        if not vertical and len(first) > COLS:
            continue
        layout = Layout()
        layout.place(first, 0, 0, vertical)
        rec(layout, others)
    return best[1]


def to_board(placed):
    rs, cs = [], []
    for w, r, c, v in placed:
        for cell in cells_of(w, r, c, v):
            rs.append(cell[0])
            cs.append(cell[1])
    h = max(rs) - min(rs) + 1
    wdt = max(cs) - min(cs) + 1
    dr = (ROWS - h) // 2 - min(rs)
    dc = (COLS - wdt) // 2 - min(cs)
    out = []
    for w, r, c, v in placed:
        out.append((w, COLS * (r + dr) + (c + dc), v))
    return out


def generate():
    rng = random.Random(20240611)
    niveis = []
    for idx, level in enumerate(LEVELS, 1):
        words = [nfc(w) for w, _ in level]
        clues = {nfc(w): nfc(d) for w, d in level}
        if len(set(words)) != len(words):
            sys.exit("level %d: repeated word" % idx)
        placed = search(words, rng)
        if placed is None:
            sys.exit("level %d: no clean connected layout for %s" % (idx, words))
        board = sorted(to_board(placed), key=lambda t: (t[1], t[2]))
        niveis.append({
            "nivel": "Nível %d" % idx,
            "Letter": [
                {"word": w, "startPos": p, "vertical": v, "dica": clues[w]}
                for w, p, v in board
            ],
        })
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"niveis": niveis}, f, ensure_ascii=False, indent=2)
        f.write("\n")
    print("wrote %s (%d levels)" % (OUT, len(niveis)))


# ---------------------------------------------------------------- checker

def load_bible():
    for path in BIBLE_CANDIDATES:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            verses = {v["ref"]: v for v in data["verses"]}
            chapters = {"%s %d" % (v["book"], v["chapter"]) for v in data["verses"]}
            return verses, chapters
    return None, None


REF_RE = re.compile(r"\(([1-3]?\s?[A-Za-zÀ-ÿ]+(?: [A-Za-zÀ-ÿ]+)*) (\d+)(?::(\d+)(?:-(\d+))?)?\)\.?$")


def check_reference(text, word, verses, chapters, where, errors, warnings):
    m = REF_RE.search(text)
    if not m:
        errors.append("%s: text does not end with a reference in parentheses" % where)
        return
    if verses is None:
        return
    book, chap, v1, v2 = m.group(1), int(m.group(2)), m.group(3), m.group(4)
    if "%s %d" % (book, chap) not in chapters:
        return  # chapter not in the selection: checked by hand
    if v1 is None:
        return
    nums = range(int(v1), int(v2 or v1) + 1)
    texts = []
    for n in nums:
        ref = "%s %d:%d" % (book, chap, n)
        if ref not in verses:
            errors.append("%s: %s is not in the selection" % (where, ref))
            return
        if "flag" in verses[ref]:
            errors.append("%s: %s carries a flag" % (where, ref))
        texts.append(verses[ref]["text"])
    joined = " ".join(texts)
    body = text[:m.start()].strip()
    if "___" in body:
        frag = body.rstrip(".").strip()
        # the answer goes back into every blank; try the casing the verse uses
        filled = frag.replace("___", word).lower()
        if filled not in joined.lower():
            errors.append("%s: fill-in %r is not a part of %s %d:%s" % (where, frag, book, chap, v1))
    low = joined.lower()
    if word.lower() not in low and word.lower().rstrip("s") not in low:
        warnings.append("%s: %s not found in the cited verse" % (where, word))


def folded_words(text):
    """The words of a text with accents stripped and case folded, as a reader matches them."""
    bare = "".join(ch for ch in unicodedata.normalize("NFD", text) if not unicodedata.combining(ch))
    return re.findall(r"[^\W_]+", bare.casefold())


def check_clues(words, tag, errors):
    """No clue may name an answer of its level, its own or another one, as a whole word."""
    answers = [(w.get("word", ""), folded_words(w.get("word", ""))) for w in words]
    for wi, w in enumerate(words):
        clue = folded_words(w.get("dica", ""))
        for ai, (answer, folded) in enumerate(answers):
            if len(folded) == 1 and folded[0] in clue:
                whose = "its own answer" if ai == wi else "the answer of word %d" % ai
                errors.append("%s word %d: the clue names %s, %s" % (tag, wi, answer, whose))


def check(path=OUT):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    verses, chapters = load_bible()
    errors, warnings = [], []
    niveis = data.get("niveis")
    if not isinstance(niveis, list) or not niveis:
        errors.append("no levels")
        niveis = []
    seen_words = {}
    for li, lvl in enumerate(niveis):
        tag = "level %d" % (li + 1)
        words = lvl.get("Letter") or []
        if not words:
            errors.append("%s: no words" % tag)
        board = {}
        cells_by_word = []
        for wi, w in enumerate(words):
            wtag = "%s word %d" % (tag, wi)
            word, pos, vert, dica = w.get("word", ""), w.get("startPos"), w.get("vertical"), w.get("dica", "")
            if not isinstance(pos, int) or not isinstance(vert, bool):
                errors.append("%s: bad startPos/vertical" % wtag)
                continue
            if not word or not dica.strip():
                errors.append("%s: empty word or clue" % wtag)
                continue
            if word != nfc(word) or dica != nfc(dica):
                errors.append("%s: text is not NFC" % wtag)
            if len(word) > MAX_WORD:
                errors.append("%s: word longer than %d" % (wtag, MAX_WORD))
            bad = [ch for ch in word if ch not in WORD_CHARS]
            if bad:
                errors.append("%s: %s has characters %r" % (wtag, word, bad))
            n = len(word)
            if pos < 0:
                errors.append("%s: negative startPos" % wtag)
            if vert and pos + 9 * (n - 1) > CELLS - 1:
                errors.append("%s: %s runs off the bottom" % (wtag, word))
            if not vert and (pos % 9) + n > 9:
                errors.append("%s: %s runs off the row" % (wtag, word))
            step = 9 if vert else 1
            cells = [pos + k * step for k in range(n)]
            cells_by_word.append((word, vert, cells))
            for k, cidx in enumerate(cells):
                if cidx in board and board[cidx][0] != word[k]:
                    errors.append("%s: %s and %s disagree at cell %d" % (wtag, word, board[cidx][1], cidx))
                board.setdefault(cidx, (word[k], word))
            check_reference(dica, word, verses, chapters, "%s (%s)" % (wtag, word), errors, warnings)
            if word in seen_words:
                warnings.append("%s: %s already used in level %d" % (wtag, word, seen_words[word]))
            seen_words.setdefault(word, li + 1)
        check_clues(words, tag, errors)
        # quality: same-direction overlap, connection, clean neighbours
        for i in range(len(cells_by_word)):
            for j in range(i + 1, len(cells_by_word)):
                a, b = cells_by_word[i], cells_by_word[j]
                if a[1] == b[1] and set(a[2]) & set(b[2]):
                    errors.append("%s: %s and %s overlap in the same direction" % (tag, a[0], b[0]))
        if len(cells_by_word) > 1:
            adj = {i: set() for i in range(len(cells_by_word))}
            for i in range(len(cells_by_word)):
                for j in range(len(cells_by_word)):
                    if i != j and set(cells_by_word[i][2]) & set(cells_by_word[j][2]):
                        adj[i].add(j)
            seen, stack = {0}, [0]
            while stack:
                for j in adj[stack.pop()]:
                    if j not in seen:
                        seen.add(j)
                        stack.append(j)
            if len(seen) != len(cells_by_word):
                errors.append("%s: words are not all connected" % tag)
            # every run of two or more filled cells in a row or column must be a word
            listed = {(vert, cells[0], len(cells)) for _, vert, cells in cells_by_word}
            filled = set(board)
            for vert in (False, True):
                for line in range(ROWS if not vert else COLS):
                    seq = [line * 9 + k for k in range(9)] if not vert else [line + 9 * k for k in range(7)]
                    run = []
                    for cidx in seq + [None]:
                        if cidx is not None and cidx in filled:
                            run.append(cidx)
                            continue
                        if len(run) >= 2 and (vert, run[0], len(run)) not in listed:
                            errors.append("%s: stray run of letters at cell %d (%s)" %
                                          (tag, run[0], "down" if vert else "across"))
                        run = []
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    counts = [len(l.get("Letter") or []) for l in niveis]
    print("%d levels, %s words per level, %d errors" %
          (len(niveis), "%d-%d" % (min(counts), max(counts)) if counts else "0", len(errors)))
    return not errors


if __name__ == "__main__":
    if "--check" not in sys.argv[1:]:
        generate()
    sys.exit(0 if check() else 1)
