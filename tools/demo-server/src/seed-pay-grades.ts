// Each business's pay grades: bands of pay people are put in from their file.

export interface PayGrade {
  id: string;
  business_id: string;
  name: string;
  currency: string;
  min_minor: number;
  max_minor: number;
}

export function seedPayGrades(shop: string, cafe: string): PayGrade[] {
  return [
    { id: "grd-kla-001", business_id: shop, name: "Shop floor", currency: "UGX", min_minor: 350_000, max_minor: 550_000 },
    { id: "grd-kla-002", business_id: shop, name: "Supervisor", currency: "UGX", min_minor: 750_000, max_minor: 1_000_000 },
    { id: "grd-nbo-001", business_id: cafe, name: "Service", currency: "KES", min_minor: 2_000_000, max_minor: 3_000_000 },
    { id: "grd-nbo-002", business_id: cafe, name: "Management", currency: "KES", min_minor: 5_000_000, max_minor: 8_000_000 },
  ];
}
