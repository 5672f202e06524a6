/* A firmware's clock start-up, built for the host: the PLL registers take the
 * values of pll.h, which the build generates with karvon-calc-cli. */
#include <stdio.h>

#include "pll.h"

/* No FDIV keeps the flash clock within its range at this bus frequency:
 * programming the flash would fail, so the build does. */
#ifdef PLL_FDIV_OUT_OF_RANGE
#error "PLL_FDIV_OUT_OF_RANGE: no FDIV fits this bus frequency; choose another target or oscillator"
#endif

/* The clock generator's registers; on the chip they sit at fixed addresses. */
struct pll_registers {
    volatile unsigned char synr, refdv, postdiv, fdiv;
};

static void pll_init(struct pll_registers *regs) {
    regs->synr = PLL_SYNR_VALUE;
    regs->refdv = PLL_REFDV_VALUE;
    regs->postdiv = PLL_POSTDIV_VALUE;
    regs->fdiv = PLL_FDIV_VALUE;
}

int main(void) {
    struct pll_registers regs;
    pll_init(&regs);
    printf("SYNR 0x%02X REFDV 0x%02X POSTDIV 0x%02X FDIV 0x%02X: bus %lu Hz\n", regs.synr, regs.refdv,
           regs.postdiv, regs.fdiv, PLL_BUS_CLOCK_HZ);
    return 0;
}
