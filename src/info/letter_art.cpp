// The letter art of the logo and of the home banner: the product word, drawn in large
// outlined letters and in the standard FIGlet letters. Plain data; the frames around it are
// written by the text operations.
#include "info_data.h"

// 21 rows of 116 characters between the logo's side bars; each letter is outlined with its
// own character and filled with ":".
const std::array<const char *, kLogoRows> kLogoArt = {
    "                                                                                                                    ",
    "KKKKKKK         KKKKK                                              lllllll                                          ",
    "K:::::K        KK:::K                                              l:::::l                                          ",
    "K:::::K      KKK:::KK                                              l:::::l                                          ",
    "K:::::K     KK:::KKK                                               l:::::l                                          ",
    "K:::::K    KK:::KK                                                 l:::::l                                          ",
    "K:::::K   KK:::KK                                                  l:::::l                                          ",
    "K:::::K  KK:::KK                                                   l:::::l                                          ",
    "K:::::KKKK:::KK              aaaaa  aaaaaa  vvvvv           vvvvv  l:::::l       oooooooo                           ",
    "K:::::::::::KK            aaaa:::aaaa::::a  v:::vv         vv:::v  l:::::l     ooo::::::ooo                         ",
    "K:::::::::::K            aa::aaaaa:::::::a  vv:::vv       vv:::vv  l:::::l    oo::oooooo::oo                        ",
    "K:::::::::::KKK         aa:aaa   aaa:::::a   vv:::v       v:::vv   l:::::l   oo:ooo    ooo:oo                       ",
    "K:::::::KKK:::KK       aa:aa       aa::::a    v:::vv     vv:::v    l:::::l  oo::o        o::oo                      ",
    "K:::::KKK KK:::KK      a::a         a::::a    vv:::vv   vv:::vv    l:::::l  o:::o        o:::o                      ",
    "K:::::K    KK:::KK     a::a         a::::a     vv:::vv vv:::vv     l:::::l  o:::o        o:::o                      ",
    "K:::::K     KK:::KK    aa:aa       aa::::a      vv:::v v:::vv      l:::::l  oo::o        o::oo                      ",
    "K:::::K      KK:::KKK   aa:aaa   aaa:::::a       v:::vvv:::v       l:::::l   oo:ooo    ooo:oo                       ",
    "K:::::K       KKK:::K    aa::aaaaa:::::::a       vv:::::::vv       l:::::l    oo::oooooo::oo                        ",
    "K:::::K         KK::K     aaaa:::aaaa::::a        vv:::::vv        l:::::l     ooo::::::ooo                         ",
    "KKKKKKK          KKKK        aaaaa  aaaaaa         vvvvvvv         lllllll       oooooooo                           ",
    "                                                                                                                    ",
};

// 7 rows of 39 characters between the banner's side bars.
const std::array<const char *, kBannerRows> kBannerArt = {
    "                                       ",
    "    _  __              _               ",
    "   | |/ / __ _ __   __| |  ___         ",
    "   | ' / / _` |\\ \\ / /| | / _ \\        ",
    "   | . \\| (_| | \\ V / | || (_) |       ",
    "   |_|\\_\\\\__,_|  \\_/  |_| \\___/        ",
    "                                       ",
};
