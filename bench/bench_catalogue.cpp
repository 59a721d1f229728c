// The paper catalogue: opened and closed (start-up pays it once; under
// 20 ms), the product list of a tab of labels (a row per reference) and a search by reference
// (each under 5 ms, as the new-document dialog runs them while the user
// clicks and types).
#include "view/ContentLocator.h"
#include "bench/BenchBudget.h"
#include "data/CInterfaceBD.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <set>

namespace {

CString CatalogueFolder()
{
    ContentLocator locator;
    locator.Init();
    return locator.m_catalogueFolder;
}

} // namespace

static void BM_CatalogueOpenClose(benchmark::State& state)
{
    const CString folder = CatalogueFolder();
    for (auto _ : state) {
        Budget budget(state, 20);
        CInterfaceBD db;
        if (db.OpenCatalogue(folder, CInterfaceBD::kFrench) != CInterfaceBD::kFound)
            bench::FailOutput(state, "no catalogue");
        db.CloseCatalogue();
    }
}
BENCHMARK(BM_CatalogueOpenClose)->Unit(benchmark::kMillisecond);

static void BM_CatalogueTabProducts(benchmark::State& state)
{
    CInterfaceBD db;
    db.OpenCatalogue(CatalogueFolder(), CInterfaceBD::kFrench);
    for (auto _ : state) {
        Budget budget(state, 5);
        int product = 0, landscape = 0;
        std::set<int> products;
        CString ref, type, picture, folder;
        for (int r = db.SelectDistinct(kTabProductTables, "IdSousType = ?", {33}, TRUE, "",
                                       {{"IdProduit", product}, {"refnum", ref}, {"NomTypePrint", type},
                                        {"NomPicture", picture}, {"DirectoryPicture", folder},
                                        {"LandscapePicture", landscape}});
             r == CInterfaceBD::kFound; r = db.SelectDistinctNext({product, ref, type, picture, folder, landscape}))
            products.insert(product);
        if (products.size() != 69)
            bench::FailOutput(state, "tab 33 does not list its 69 products");
    }
}
BENCHMARK(BM_CatalogueTabProducts)->Unit(benchmark::kMillisecond);

static void BM_CatalogueFindReference(benchmark::State& state)
{
    CInterfaceBD db;
    db.OpenCatalogue(CatalogueFolder(), CInterfaceBD::kFrench);
    for (auto _ : state) {
        Budget budget(state, 5);
        if (db.FindProductByUses("*-3475") != 487)
            bench::FailOutput(state, "reference not found");
    }
}
BENCHMARK(BM_CatalogueFindReference)->Unit(benchmark::kMillisecond);
