// How each demo business is reached and taxed, and its logo, changed by the
// business settings page; and each person's own choice of sidebar pages.

export interface BusinessProfile {
  legal_name: string | null;
  phone: string | null;
  email: string | null;
  website: string | null;
  whatsapp_number: string | null;
  whatsapp_opt_in: boolean;
  tin: string | null;
  vat_registered: boolean;
  vat_number: string | null;
  // A data URL, so printing needs no network.
  logo_url: string | null;
}

export interface BusinessProfileBook {
  // By business id.
  profiles: Record<string, BusinessProfile>;
  // By user id: the routes kept in the sidebar, in order.
  lightNav: Record<string, string[]>;
}

const blank: BusinessProfile = {
  legal_name: null, phone: null, email: null, website: null, whatsapp_number: null, whatsapp_opt_in: false,
  tin: null, vat_registered: false, vat_number: null, logo_url: null,
};

export function seedBusinessProfiles(shopId: string, cafeId: string): BusinessProfileBook {
  return {
    profiles: {
      [shopId]: {
        ...blank,
        phone: "+256 414 123 456",
        email: "hello@nakato.demo.vek.test",
        tin: "1000234567",
        logo_url: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGOQzk3BihiGlgQA+9I7AYG9BZAAAAAASUVORK5CYII=",
      },
      [cafeId]: {
        ...blank,
        phone: "+254 20 765 4321",
        email: "orders@kahawa.demo.vek.test",
        website: "https://kahawa.demo.vek.test",
        logo_url: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR4nGM4MNEeK2IYWhIAM1FkAUN/suoAAAAASUVORK5CYII=",
      },
    },
    lightNav: {},
  };
}
